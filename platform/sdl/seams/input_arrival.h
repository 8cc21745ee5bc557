// The window system's own connection, watched beside SDL: the waits sleep on
// it, and between two millisecond ticks it tells the polling loop that input
// has arrived, so that a press is read on the very next pass instead of at
// the next tick. The state the loop reads is input/input_arrival.h's; this
// is what each system offers it.
//
// Implemented by x11/input_arrival.cpp on Linux (nothing under Wayland and
// the headless drivers) and windows/input_arrival.cpp (the thread's message
// queue).
#pragma once

#include <atomic>

struct SDL_Window;

// Starts watching the connection of the window's video driver when the kit
// can read it; true when it does. A watcher on a thread of its own raises
// *signal when input arrives, and touches nothing else. Elsewhere nothing is
// watched: input is read at every millisecond tick only.
bool WatchInputConnection(SDL_Window* window, std::atomic<bool>* signal);
// Stops it; called when the kit ends.
void StopWatchingInputConnection();
// After a pump: the watcher may signal again.
void RearmInputWatch();

// Sleeps until the connection has something to read, for at most timeoutMs
// milliseconds; false, at once, when nothing is watched. Cheaper than SDL's
// own wait, which pumps and looks several times around it.
bool SleepUntilInputArrives(int timeoutMs);

// Passes of the loop between two looks at what the watcher cannot see
// (INT_MAX: only when asked, after a present).
int PassesBetweenQueueLooks();
// Looks (on Windows a system call, on X11 none): whether input waits that
// SDL has not handed on yet.
bool InputWaitsInQueue();
