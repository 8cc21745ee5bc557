// The display scale on Linux. X11 windows have no scale in SDL 2.26: one to
// one. A Wayland compositor scales a window's buffer to its output; asked for
// a high-DPI window, SDL hands it a buffer at the output's scale and fills it
// from the 640 x 480 surface through its renderer, by nearest neighbour.
#include "platform/sdl/seams/display_scale.h"

#include <SDL.h>
#include <cstring>

namespace {

// Whether every output's scale is a whole number: the native mode's width a
// multiple of the desktop's. At a fractional scale SDL would stretch the
// surface by that fraction, some pixels wider than others; the compositor's
// own scaling is left alone there.
bool EveryOutputScaleIsWhole() {
    int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_DisplayMode desktop, native;
        if (SDL_GetDesktopDisplayMode(i, &desktop) != 0 || SDL_GetDisplayMode(i, 0, &native) != 0) return false;
        if (desktop.w <= 0 || native.w % desktop.w != 0 || native.h % desktop.h != 0) return false;
    }
    return displays > 0;
}

}  // namespace

int WholePixelScaleOf(int) { return 1; }

uint32_t ScaleWindowFlags() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || strcmp(driver, "wayland") != 0 || !EveryOutputScaleIsWhole()) return 0;
    // The renderer's texture takes this when it is made: whole game pixels.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    return SDL_WINDOW_ALLOW_HIGHDPI;
}
