// The counted key straight from the window system's own key events.
//
// SDL's X11 back end guesses auto-repeat: a release of a key followed by a
// press of the same key that the server stamped less than 2 ms later is
// reported as one repeat, and a real press is lost. On X11 the kit therefore
// takes the Z key's changes from X's KeyPress and KeyRelease events, which
// SDL hands on as window-system events. Other drivers report every release,
// and the Z key keeps coming from SDL's key events there.
//
// Implemented by x11/counted_key.cpp on Linux (X's own events on X11; nothing
// under Wayland and the headless drivers) and windows/counted_key.cpp
// (nothing: SDL's key events).
#pragma once

struct SDL_Window;
union SDL_Event;

// Starts taking Z from the window system when the video driver allows it;
// true when it does. Called once the window is open.
bool StartCountedKeyEvents(SDL_Window* window);
// Stops it; called when the kit ends.
void StopCountedKeyEvents();
// One window-system event (SDL_SYSWMEVENT). Changes of the key at Z's place
// reach the kit's input through NoteWindowSystemZ.
void HandleCountedKeyEvent(const SDL_Event& event);
