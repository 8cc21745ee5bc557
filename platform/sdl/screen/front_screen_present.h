// Bringing the front screen's changed parts to the window: one to one
// (front_screen_present.cpp) or in whole-number blocks
// (front_screen_scaled.cpp).
#pragma once

struct SDL_Rect;
struct SDL_Window;

// Marks the whole screen for the next copy, for a window whose pixels are
// lost or unknown (new, exposed, shown again): the next copy takes every
// pixel. Changes marked otherwise copy only the pixels that differ from
// what the window was last given.
void MarkWholeFrontScreenChanged();
// Changed rectangles waiting to be copied; read on every pump.
extern int frontScreenChangedRects;
// Whether anything waits to be copied.
inline bool FrontScreenHasChanges() { return frontScreenChangedRects != 0; }
// Copies the changed parts to the window's surface and shows them.
// -1 when the window has no usable surface (the changes are kept).
int PresentFrontScreen(SDL_Window* window);

// Window pixels per game pixel, each way: 1, or the whole display scale of
// 200 % and more, where every game pixel is shown as a solid block.
extern int frontScreenScale;
// The changed rectangles, frontScreenChangedRects of them; a present may
// shrink them in place.
SDL_Rect* FrontScreenChangedRects();
// What the scaled copy knows of the window's pixels is lost (see
// MarkWholeFrontScreenChanged).
void ForgetScaledFrontScreen();
// PresentFrontScreen for a window at frontScreenScale > 1.
int PresentScaledFrontScreen(SDL_Window* window);
