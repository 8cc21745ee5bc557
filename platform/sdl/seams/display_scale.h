// How many window pixels show one game pixel: the desktop's display scale,
// as a whole number.
//
// Implemented by linux/display_scale.cpp and windows/display_scale.cpp.
#pragma once

#include <cstdint>

struct SDL_Window;

// The largest whole multiple of the 640 x 480 game pixels that the scale of
// the display at displayIndex allows (2 at 200-299 %, 3 at 300 %...; 1 below
// 200 %), never larger than the display's usable area. 1 where the system
// scales the window itself (Wayland).
int WholePixelScaleOf(int displayIndex);
// SDL window flags the scale rule needs when the window is created: on
// Wayland, a buffer at the output's whole scale, which SDL's renderer fills
// from the 640 x 480 surface by nearest neighbour.
uint32_t ScaleWindowFlags();
