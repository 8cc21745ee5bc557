// SIGHUP only raises a flag; the next pump closes the window. The signal
// cuts short the sleep on the X connection, and no sleep lasts more than
// 50 ms anyway.
#include "platform/sdl/seams/hang_up.h"

#include <atomic>
#include <signal.h>

namespace {

// The signal may be handled on any thread that does not block it (a
// driver's worker, say), not only on the one that reads the flag: a
// lock-free atomic is safe in a handler and seen by the other threads.
std::atomic<bool> hangUp{false};
static_assert(std::atomic<bool>::is_always_lock_free,
              "the hang-up flag must be safe to set in a signal handler");

void NoteHangUp(int) { hangUp.store(true, std::memory_order_relaxed); }

}  // namespace

void CatchHangUp() {
    hangUp.store(false, std::memory_order_relaxed);
    struct sigaction current = {};
    if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
    struct sigaction action = {};
    action.sa_handler = NoteHangUp;
    sigemptyset(&action.sa_mask);
    sigaction(SIGHUP, &action, nullptr);
}

bool HangUpArrived() { return hangUp.load(std::memory_order_relaxed); }
