// The thread's message queue under SDL's Windows driver: a look at it every
// so many passes between two millisecond ticks. Only the kit's own thread can
// see its queue, so no other thread watches it. The waits sleep in SDL's own
// wait.
#include "platform/sdl/seams/input_arrival.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

namespace {

// One look every 16,384 passes: GetQueueStatus is a system call, and under
// Wine a request to its server of up to 0.2 ms on a busy machine; a look
// every 4,096 passes cost the loop 13 % of its passes there.
constexpr int kCallsPerCheck = 16384;

bool watching = false;

}  // namespace

bool WatchInputConnection(SDL_Window* window, std::atomic<bool>*) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    watching = window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WINDOWS;
    return watching;
}

void StopWatchingInputConnection() { watching = false; }

void RearmInputWatch() {}

bool SleepUntilInputArrives(int) { return false; }

int PassesBetweenQueueLooks() { return kCallsPerCheck; }

bool InputWaitsInQueue() {
    // The low word: kinds of input added to the queue since SDL last looked
    // at it (its pump's PeekMessage), not input that SDL left queued there.
    return watching && LOWORD(GetQueueStatus(QS_INPUT)) != 0;
}
