// What the window manager offers beyond SDL: whether it reports the frames it
// draws, and bringing a running copy's window to the front. Under Wayland
// and the headless drivers there is nothing to ask.
//
// Implemented by x11/window_manager.cpp on Linux and windows/window_manager.cpp.
#pragma once

#include <cstddef>

struct SDL_Window;

// Whether a window manager runs that draws frames and publishes their size
// (the frame then becomes known a moment after the window is shown).
bool WindowManagerReportsFrames(SDL_Window* window);

// Asks the desktop to bring the window titled `title` to the front and give
// it the focus. `what` tells what happened, for the log.
void RaiseRunningCopy(const char* title, char* what, size_t whatSize);
