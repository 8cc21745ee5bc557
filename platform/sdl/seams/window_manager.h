// What the desktop offers beyond SDL: the window manager's frame and the
// way to bring a running copy's window to the front. Built from X11 on
// Linux; under Wayland and the headless drivers there is nothing to ask.
//
// Implemented by x11/desktop.cpp on Linux and windows/desktop.cpp.
#pragma once

#include <cstddef>

struct SDL_Window;

// Whether a window manager runs that draws frames and publishes their size
// (the frame then becomes known a moment after the window is shown).
bool WindowManagerReportsFrames(SDL_Window* window);

// Asks the desktop to bring the window titled `title` to the front and give
// it the focus. `what` tells what happened, for the log.
void RaiseRunningCopy(const char* title, char* what, size_t whatSize);
