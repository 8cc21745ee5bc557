// The window system's own connection, watched beside SDL: the waits sleep on
// it, and the polling loop learns from it between two millisecond ticks that
// input has arrived, so that a press is read on the very next pass instead of
// at the next tick.
//
// Implemented by x11/input_arrival.cpp on Linux (the X connection; nothing
// under Wayland and the headless drivers) and windows/input_arrival.cpp (the
// thread's message queue).
#pragma once

#include <atomic>

struct SDL_Window;

// Starts watching the connection of the window's video driver when the kit
// can read it (X11; the thread's message queue on Windows). Elsewhere
// (Wayland, the dummy and offscreen drivers) nothing is watched: input is
// read at every millisecond tick only. Called once the window is open.
void StartWatchingInputArrival(SDL_Window* window);
// Stops it; called when the kit ends.
void StopWatchingInputArrival();

// Sleeps until the X connection has something to read, for at most
// timeoutMs milliseconds; false, at once, without an X connection. Cheaper
// than SDL's own wait, which pumps and looks several times around it.
bool SleepUntilInputArrives(int timeoutMs);

// Set, on X11, by a thread that sleeps on the connection and wakes when it
// has something to read; it touches nothing else. Cleared by
// AcknowledgeInputArrival once the kit has pumped SDL.
extern std::atomic<bool> inputArrivalSignalled;
// Clears the signal after a pump and lets the thread watch again.
void AcknowledgeInputArrival();

// Calls of InputArrivedSinceTick left before the next look at what the
// thread cannot see: on X11 the events Xlib read off the socket while it
// waited for the server's answer (a present), on Windows the message queue,
// which only the kit's own thread can look at.
extern int callsUntilConnectionCheck;
// Looks (on Windows a system call, on X11 none) and sets the calls until the
// next look: whether events wait that SDL has not handed on yet.
bool CheckInputQueue();
// After a present: the next call looks at Xlib's queue.
inline void LookAtInputQueueNextCall() { callsUntilConnectionCheck = 1; }
// Whether input may have arrived since the last pump. Costs one load and one
// counter between looks, so a pass within a tick still touches only the
// kit's own state.
inline bool InputArrivedSinceTick() {
    return inputArrivalSignalled.load(std::memory_order_relaxed) ||
           (--callsUntilConnectionCheck <= 0 && CheckInputQueue());
}
