// The front screen: the kit's 640 x 480 image, filled boxes, and the list
// of changed rectangles that the next present copies to the window.
#include "platform/sdl/screen/front_screen.h"
#include "platform/sdl/screen/front_screen_present.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>

namespace {

uint32_t pixels[kScreenWidth * kScreenHeight];
// Changed rectangles, kept apart so that a change at one corner and one at
// the other do not copy everything between them.
constexpr int kMaxChanged = 8;
SDL_Rect changed[kMaxChanged];

bool Touch(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

// In blocks of 16 pixels compared at once, then pixel by pixel: where the
// row first differs from `filled` (its x1..x2 part), and where the last
// difference ends. The row differs somewhere.
constexpr int kBlock = 16;
int FirstOtherThan(const uint32_t* row, int x1, int x2, const uint32_t* filled) {
    int x = x1;
    while (x + kBlock <= x2 && memcmp(row + x, filled, sizeof(uint32_t) * kBlock) == 0) x += kBlock;
    while (row[x] == filled[0]) ++x;
    return x;
}
int EndOfOtherThan(const uint32_t* row, int x1, int x2, const uint32_t* filled) {
    int x = x2;
    while (x - kBlock >= x1 && memcmp(row + x - kBlock, filled, sizeof(uint32_t) * kBlock) == 0) x -= kBlock;
    while (row[x - 1] == filled[0]) --x;
    return x;
}

// Fills the box and records as changed only the part of it whose pixels took
// a new colour. Filling a whole screen where most pixels have the colour
// already (the start screen drawn over a result) then leaves the next
// present a small rectangle to compare and copy instead of the whole image.
// Every pixel that differs from what the window shows stays inside a changed
// rectangle: a pixel the fill leaves alone keeps its value.
void FillClipped(int x1, int y1, int x2, int y2, uint32_t rgb) {
    x1 = std::clamp(x1, 0, kScreenWidth);
    x2 = std::clamp(x2, 0, kScreenWidth);
    y1 = std::clamp(y1, 0, kScreenHeight);
    y2 = std::clamp(y2, 0, kScreenHeight);
    if (x1 >= x2 || y1 >= y2) return;
    uint32_t filled[kScreenWidth];
    std::fill(filled, filled + (x2 - x1), rgb);
    const size_t rowBytes = sizeof(uint32_t) * size_t(x2 - x1);
    int left = x2, right = x1, top = y2, bottom = y1;
    for (int y = y1; y < y2; ++y) {
        uint32_t* row = pixels + y * kScreenWidth;
        if (memcmp(row + x1, filled, rowBytes) == 0) continue;
        int first = FirstOtherThan(row, x1, x2, filled);
        int last = EndOfOtherThan(row, x1, x2, filled);
        std::fill(row + first, row + last, rgb);
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y + 1;
    }
    if (top < bottom) MarkFrontScreenChanged(left, top, right, bottom);
}

}  // namespace

int frontScreenChangedRects = 0;

uint32_t* FrontScreenPixels() { return pixels; }

void MarkFrontScreenChanged(int x1, int y1, int x2, int y2) {
    SDL_Rect rect{x1, y1, x2 - x1, y2 - y1};
    // Merge with every rectangle it touches, so the list stays disjoint.
    for (int i = 0; i < frontScreenChangedRects;) {
        if (Touch(rect, changed[i])) {
            rect = Union(rect, changed[i]);
            changed[i] = changed[--frontScreenChangedRects];
            i = 0;
        } else {
            ++i;
        }
    }
    if (frontScreenChangedRects == kMaxChanged) {
        rect = Union(rect, changed[--frontScreenChangedRects]);
    }
    changed[frontScreenChangedRects++] = rect;
}

SDL_Rect* FrontScreenChangedRects() { return changed; }

void FillFrontScreenBox(int x1, int y1, int x2, int y2, int colour, int fill) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    uint32_t rgb = DecodeColourNumber(colour);
    if (fill != 0) {
        FillClipped(x1, y1, x2, y2, rgb);
        return;
    }
    // An outline: the box's outermost rows and columns.
    if (x1 >= x2 || y1 >= y2) return;
    FillClipped(x1, y1, x2, y1 + 1, rgb);
    FillClipped(x1, y2 - 1, x2, y2, rgb);
    FillClipped(x1, y1, x1 + 1, y2, rgb);
    FillClipped(x2 - 1, y1, x2, y2, rgb);
}
