// Opening the kit's window. On X11 its pixels reach the X server through a
// shared-memory segment that x11/window_buffer.cpp keeps private.
#pragma once

struct KitConfig;
struct SDL_Window;

// Creates the window from the configured values: fixed size, caption and
// icon, shown, placed by the centring rule once its frame is known, and
// raised. nullptr when it cannot be made (reason logged).
SDL_Window* OpenKitWindow(const KitConfig& config);
// Follows a move to a display of another scale: the window takes that
// display's whole scale (see display_scale.h) and is drawn anew.
void FollowDisplayScale(SDL_Window* window);
// Notes in the log where the window's client area really is.
void LogWhereTheWindowIs(SDL_Window* window);
