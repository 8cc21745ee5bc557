// Whether input may have arrived since the kit last pumped SDL: the state the
// polling loop reads in each pass, kept here once for every system. The
// system's watcher (seams/input_arrival.h) raises the signal; what it cannot
// see (on X11 the events Xlib read off the socket while it waited for the
// server's answer, on Windows the message queue, which only the kit's own
// thread can look at) is looked at every so many calls.
#pragma once

#include <atomic>

struct SDL_Window;

// Raised by the watcher's thread, cleared once the kit has pumped.
extern std::atomic<bool> inputArrivalSignalled;
// Calls of InputArrivedSinceTick left before the next look at the queue.
extern int callsUntilQueueLook;

// Starts the system's watcher for the window, and stops it; the signal and
// the looks start afresh.
void StartWatchingInputArrival(SDL_Window* window);
void StopWatchingInputArrival();
// Clears the signal after a pump and lets the watcher watch again.
void AcknowledgeInputArrival();
// Looks at the queue and sets the calls until the next look.
bool LookAtInputQueue();
// After a present: the next call looks at the queue.
inline void LookAtInputQueueNextCall() { callsUntilQueueLook = 1; }
// Whether input may have arrived since the last pump. Costs one load and one
// counter between looks, so a pass within a tick still touches only the
// kit's own state.
inline bool InputArrivedSinceTick() {
    return inputArrivalSignalled.load(std::memory_order_relaxed) ||
           (--callsUntilQueueLook <= 0 && LookAtInputQueue());
}
