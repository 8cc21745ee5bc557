// The front screen: the kit's 640 x 480 image, FillBox, and the list of
// changed rectangles that the next pump copies to the window.
#include "platform/kit.h"
#include "platform/sdl/screen/front_screen.h"
#include "platform/sdl/screen/front_screen_present.h"
#include "platform/sdl/kit_hold.h"
#include "platform/sdl/seams/input_arrival.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>

namespace {

uint32_t pixels[kScreenWidth * kScreenHeight];
// Whether the window's surface holds what the window shows: false for a new
// window, or one whose pixels were lost to an exposure.
bool shownKnown = false;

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

// The window's surface, in the front screen's own layout, as a second image
// to compare with: it holds what the window was last given.
struct Shown {
    const uint8_t* pixels;
    int pitch;
    const uint32_t* Row(int y) const { return reinterpret_cast<const uint32_t*>(pixels + y * pitch); }
};

bool RowDiffers(const Shown& shown, int y, int x, int width) {
    return memcmp(pixels + y * kScreenWidth + x, shown.Row(y) + x, sizeof(uint32_t) * width) != 0;
}

// Shrinks a changed rectangle to the pixels that differ from what the window
// shows: a whole screen drawn anew, where only a few fields differ, costs the
// X server a few small copies instead of the whole image. False when nothing
// differs.
bool ShrinkToDifferences(const Shown& shown, SDL_Rect& r) {
    int top = r.y, bottom = r.y + r.h;
    while (top < bottom && !RowDiffers(shown, top, r.x, r.w)) ++top;
    if (top == bottom) return false;
    while (!RowDiffers(shown, bottom - 1, r.x, r.w)) --bottom;
    int left = r.x + r.w, right = r.x;
    for (int y = top; y < bottom; ++y) {
        const uint32_t* now = pixels + y * kScreenWidth;
        const uint32_t* before = shown.Row(y);
        for (int x = r.x; x < left; ++x) {
            if (now[x] != before[x]) left = x;
        }
        for (int x = r.x + r.w - 1; x >= right; --x) {
            if (now[x] != before[x]) right = x + 1;
        }
    }
    r = SDL_Rect{left, top, right - left, bottom - top};
    return true;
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

void MarkWholeFrontScreenChanged() {
    changed[0] = SDL_Rect{0, 0, kScreenWidth, kScreenHeight};
    frontScreenChangedRects = 1;
    shownKnown = false;
    ForgetScaledFrontScreen();
}

const SDL_Rect* FrontScreenChangedRects() { return changed; }

int PresentFrontScreen(SDL_Window* window) {
    // A press that arrives while the present waits for the X server is read
    // into Xlib's queue then, where the connection's watcher cannot see it:
    // the next pass looks there.
    LookAtInputQueueNextCall();
    if (frontScreenScale != 1) return PresentScaledFrontScreen(window);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr || surface->w < kScreenWidth || surface->h < kScreenHeight) return -1;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return -1;
    // On a desktop of another layout (16 bits) every changed pixel is copied.
    if (shownKnown && surface->format->format == SDL_PIXELFORMAT_RGB888) {
        const Shown shown{static_cast<const uint8_t*>(surface->pixels), surface->pitch};
        int kept = 0;
        for (int i = 0; i < frontScreenChangedRects; ++i) {
            SDL_Rect r = changed[i];
            if (ShrinkToDifferences(shown, r)) changed[kept++] = r;
        }
        frontScreenChangedRects = kept;
    }
    if (frontScreenChangedRects == 0) {
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        return 0;
    }
    int bytesPerPixel = surface->format->BytesPerPixel;
    for (int i = 0; i < frontScreenChangedRects; ++i) {
        const SDL_Rect& r = changed[i];
        const uint32_t* from = pixels + r.y * kScreenWidth + r.x;
        auto* to = static_cast<uint8_t*>(surface->pixels) + r.y * surface->pitch + r.x * bytesPerPixel;
        // Converts when the window's pixels are not 0x00RRGGBB (a 16-bit desktop).
        SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, from, kScreenWidth * 4, surface->format->format,
                          to, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    int result = SDL_UpdateWindowSurfaceRects(window, changed, frontScreenChangedRects);
    frontScreenChangedRects = 0;
    shownKnown = result == 0;
    return result == 0 ? 0 : -1;
}

int FillBox(int x1, int y1, int x2, int y2, int colour, int fill) {
    // Drawing waits while the window is inactive; once it has been closed
    // the image is still drawn on, and nobody sees it.
    HoldWhileInactive();
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    uint32_t rgb = DecodeColourNumber(colour);
    if (fill != 0) {
        FillClipped(x1, y1, x2, y2, rgb);
        return 0;
    }
    // An outline: the box's outermost rows and columns.
    if (x1 >= x2 || y1 >= y2) return 0;
    FillClipped(x1, y1, x2, y1 + 1, rgb);
    FillClipped(x1, y2 - 1, x2, y2, rgb);
    FillClipped(x1, y1, x1 + 1, y2, rgb);
    FillClipped(x2 - 1, y1, x2, y2, rgb);
    return 0;
}
