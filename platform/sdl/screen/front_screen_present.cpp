// Bringing the front screen's changed parts to the window one to one, or at
// a whole multiple through front_screen_scaled.cpp.
#include "platform/sdl/screen/front_screen.h"
#include "platform/sdl/screen/front_screen_present.h"

#include <SDL.h>
#include <cstring>

namespace {

// Whether the window's surface holds what the window shows: false for a new
// window, or one whose pixels were lost to an exposure.
bool shownKnown = false;

// The window's surface, in the front screen's own layout, as a second image
// to compare with: it holds what the window was last given.
struct Shown {
    const uint8_t* pixels;
    int pitch;
    const uint32_t* Row(int y) const { return reinterpret_cast<const uint32_t*>(pixels + y * pitch); }
};

bool RowDiffers(const Shown& shown, int y, int x, int width) {
    return memcmp(FrontScreenPixels() + y * kScreenWidth + x, shown.Row(y) + x, sizeof(uint32_t) * width) != 0;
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
        const uint32_t* now = FrontScreenPixels() + y * kScreenWidth;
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

void MarkWholeFrontScreenChanged() {
    MarkFrontScreenChanged(0, 0, kScreenWidth, kScreenHeight);
    shownKnown = false;
    ForgetScaledFrontScreen();
}

int PresentFrontScreen(SDL_Window* window) {
    if (frontScreenScale != 1) return PresentScaledFrontScreen(window);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr || surface->w < kScreenWidth || surface->h < kScreenHeight) return -1;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return -1;
    // On a desktop of another layout (16 bits) every changed pixel is copied.
    if (shownKnown && surface->format->format == SDL_PIXELFORMAT_RGB888) {
        const Shown shown{static_cast<const uint8_t*>(surface->pixels), surface->pitch};
        int kept = 0;
        for (int i = 0; i < frontScreenChangedRects; ++i) {
            SDL_Rect r = FrontScreenChangedRects()[i];
            if (ShrinkToDifferences(shown, r)) FrontScreenChangedRects()[kept++] = r;
        }
        frontScreenChangedRects = kept;
    }
    if (frontScreenChangedRects == 0) {
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        return 0;
    }
    int bytesPerPixel = surface->format->BytesPerPixel;
    for (int i = 0; i < frontScreenChangedRects; ++i) {
        const SDL_Rect& r = FrontScreenChangedRects()[i];
        const uint32_t* from = FrontScreenPixels() + r.y * kScreenWidth + r.x;
        auto* to = static_cast<uint8_t*>(surface->pixels) + r.y * surface->pitch + r.x * bytesPerPixel;
        // Converts when the window's pixels are not 0x00RRGGBB (a 16-bit desktop).
        SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, from, kScreenWidth * 4, surface->format->format,
                          to, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    int result = SDL_UpdateWindowSurfaceRects(window, FrontScreenChangedRects(), frontScreenChangedRects);
    frontScreenChangedRects = 0;
    shownKnown = result == 0;
    return result == 0 ? 0 : -1;
}

