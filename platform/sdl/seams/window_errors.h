// The window as the window system sees it: another client may destroy it,
// and a request that the window system refuses must not end the process.
//
// Implemented by x11/window_errors.cpp on Linux; windows/window_errors.cpp
// has nothing to catch.
#pragma once

struct SDL_Window;
union SDL_Event;

// Installs the kit's own X error handler: it logs each failed request and
// goes on. Called before SDL starts, so that SDL's handler (which puts the
// desktop's display mode back, then calls the handler it found) hands every
// error on to it, and SDL puts it back when it closes the display.
void CatchWindowErrors();
// Back to Xlib's handler; called once SDL has closed the display.
void StopCatchingWindowErrors();
// One window-system event (SDL_SYSWMEVENT): whether it says that another
// client destroyed `ours`, which the kit then closes as the close box does.
// SDL's own wait for the window to go is answered first.
bool WindowDestroyedFromOutside(const SDL_Event& event, SDL_Window* ours);
