// Presenting the front screen at a whole multiple: each game pixel becomes a
// solid block of frontScreenScale x frontScreenScale window pixels (nearest
// neighbour), never a blend. Kept apart from the one-to-one copy, whose cost
// stays as it is.
#include "platform/sdl/screen/front_screen.h"
#include "platform/sdl/screen/front_screen_present.h"

#include <SDL.h>
#include <cstring>

int frontScreenScale = 1;

namespace {

// The game pixels the window was last given, to skip rows that did not
// change; valid while shownKnown.
uint32_t shown[kScreenWidth * kScreenHeight];
bool shownKnown = false;
// One window row in the front screen's layout, before any conversion.
uint32_t line[kScreenWidth * kMaxPixelScale];

// Writes game row y, columns x to x + width, as scale window rows.
void CopyRowScaled(SDL_Surface* surface, int scale, int y, int x, int width) {
    const uint32_t* from = FrontScreenPixels() + y * kScreenWidth + x;
    int bytesPerPixel = surface->format->BytesPerPixel;
    auto* first = static_cast<uint8_t*>(surface->pixels) + y * scale * surface->pitch + x * scale * bytesPerPixel;
    uint32_t* to = surface->format->format == SDL_PIXELFORMAT_RGB888 ? reinterpret_cast<uint32_t*>(first) : line;
    for (int i = 0; i < width; ++i) {
        for (int k = 0; k < scale; ++k) *to++ = from[i];
    }
    // A desktop of another layout (16 bits) gets the row converted.
    if (surface->format->format != SDL_PIXELFORMAT_RGB888) {
        SDL_ConvertPixels(width * scale, 1, SDL_PIXELFORMAT_RGB888, line, width * scale * 4,
                          surface->format->format, first, surface->pitch);
    }
    size_t rowBytes = size_t(width) * scale * bytesPerPixel;
    for (int k = 1; k < scale; ++k) memcpy(first + k * surface->pitch, first, rowBytes);
}

bool RowIsShown(int y, int x, int width) {
    size_t at = size_t(y) * kScreenWidth + x;
    return memcmp(FrontScreenPixels() + at, shown + at, sizeof(uint32_t) * width) == 0;
}

void RememberRow(int y, int x, int width) {
    size_t at = size_t(y) * kScreenWidth + x;
    memcpy(shown + at, FrontScreenPixels() + at, sizeof(uint32_t) * width);
}

}  // namespace

void ForgetScaledFrontScreen() { shownKnown = false; }

int PresentScaledFrontScreen(SDL_Window* window) {
    int scale = frontScreenScale;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr || surface->w < kScreenWidth * scale || surface->h < kScreenHeight * scale) return -1;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return -1;
    // Each changed rectangle, shrunk to the rows that differ from what the
    // window shows, goes out scaled.
    SDL_Rect out[8];
    int outCount = 0;
    const SDL_Rect* changed = FrontScreenChangedRects();
    for (int i = 0; i < frontScreenChangedRects && outCount < int(sizeof out / sizeof out[0]); ++i) {
        const SDL_Rect& r = changed[i];
        int top = r.y + r.h, bottom = r.y;
        for (int y = r.y; y < r.y + r.h; ++y) {
            if (shownKnown && RowIsShown(y, r.x, r.w)) continue;
            CopyRowScaled(surface, scale, y, r.x, r.w);
            RememberRow(y, r.x, r.w);
            if (y < top) top = y;
            bottom = y + 1;
        }
        if (top < bottom) out[outCount++] = SDL_Rect{r.x * scale, top * scale, r.w * scale, (bottom - top) * scale};
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    frontScreenChangedRects = 0;
    if (outCount == 0) return 0;
    int result = SDL_UpdateWindowSurfaceRects(window, out, outCount);
    shownKnown = result == 0;
    return result == 0 ? 0 : -1;
}
