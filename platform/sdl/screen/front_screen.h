// The kit's front screen: a 640 x 480 image that drawing changes and that
// PumpMessages copies to the window (front_screen.cpp; its colour numbers in
// colour_number.cpp).
#pragma once

#include <cstdint>

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// The largest whole multiple a window may show the screen at.
constexpr int kMaxPixelScale = 8;

// One 0x00RRGGBB word per pixel, row after row, kScreenWidth words a row.
uint32_t* FrontScreenPixels();
// Records that x1 <= x < x2, y1 <= y < y2 (already clipped, not empty)
// changed, so that the next pump brings it to the window.
void MarkFrontScreenChanged(int x1, int y1, int x2, int y2);

// Fills the box from (x1, y1) to (x2, y2), corners in either order, with a
// colour number, or (fill 0) draws its outline; clipped to the screen.
void FillFrontScreenBox(int x1, int y1, int x2, int y2, int colour, int fill);

// How colour numbers are read: 32 (0xRRGGBB) or 16 (5-6-5), set from the
// desktop's pixel format when the kit starts.
void SetColourLayout(int bitsPerPixel);
// A colour number read in the current layout, widened to 0x00RRGGBB.
uint32_t DecodeColourNumber(int colour);
