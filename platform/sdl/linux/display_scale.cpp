// The display scale on Linux.
//
// X11: SDL 2.26 has no scale of its own there (SDL_GetDisplayDPI gives the
// output's physical DPI, not the desktop's setting), so the desktop's
// signals are read once (seams/desktop_scale.h) and the present shows each
// game pixel as a whole-number block, as on Windows.
//
// Wayland: a compositor scales a window's buffer to its output; asked for a
// high-DPI window, SDL hands it a buffer at the output's scale and fills it
// from the 640 x 480 surface through its renderer, by nearest neighbour.
#include "platform/sdl/seams/display_scale.h"
#include "platform/sdl/kit_hints.h"
#include "platform/sdl/kit_log.h"
#include "platform/sdl/seams/desktop_scale.h"
#include "platform/sdl/screen/whole_scale.h"

#include <SDL.h>
#include <cstring>

namespace {

bool DriverIs(const char* name) {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && strcmp(driver, name) == 0;
}

// The X11 desktop's scale, read the first time it is asked for.
double X11DesktopScale() {
    static double scale = 0;
    if (scale == 0) {
        char source[200] = "";
        scale = ReadDesktopScale(source, sizeof source);
        KitLog("desktop scale %g, from %s", scale, source);
    }
    return scale;
}

// Whether every output's scale is a whole number: the native mode's width a
// multiple of the desktop's. At a fractional scale SDL would stretch the
// surface by that fraction, some pixels wider than others; the compositor's
// own scaling is left alone there.
bool EveryOutputScaleIsWhole() {
    int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_DisplayMode desktop, native;
        if (SDL_GetDesktopDisplayMode(i, &desktop) != 0 || SDL_GetDisplayMode(i, 0, &native) != 0)
            return false;
        if (desktop.w <= 0 || native.w % desktop.w != 0 || native.h % desktop.h != 0) {
            KitLog(
                "display %d: %dx%d pixels shown as %dx%d, a fractional scale: the compositor scales the "
                "window, which may blur",
                i, native.w, native.h, desktop.w, desktop.h);
            return false;
        }
    }
    return displays > 0;
}

}  // namespace

int WholePixelScaleOf(int displayIndex) {
    if (!DriverIs("x11")) return 1;
    return WholeScaleThatFits(X11DesktopScale(), displayIndex);
}

uint32_t ScaleWindowFlags() {
    if (!DriverIs("wayland") || !EveryOutputScaleIsWhole()) return 0;
    // The renderer's texture takes this when it is made: whole game pixels.
    OverrideHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    return SDL_WINDOW_ALLOW_HIGHDPI;
}
