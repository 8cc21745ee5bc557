// SIGHUP only raises a flag; the next pump closes the window. The signal
// cuts short the sleep on the X connection, and no sleep lasts more than
// 50 ms anyway.
#include "platform/sdl/seams/hang_up.h"

#include <signal.h>

namespace {

volatile sig_atomic_t hangUp = 0;

void NoteHangUp(int) { hangUp = 1; }

}  // namespace

void CatchHangUp() {
    hangUp = 0;
    struct sigaction current = {};
    if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
    struct sigaction action = {};
    action.sa_handler = NoteHangUp;
    sigemptyset(&action.sa_mask);
    sigaction(SIGHUP, &action, nullptr);
}

bool HangUpArrived() { return hangUp != 0; }
