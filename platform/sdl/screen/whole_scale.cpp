// Whole-number blocks: 2 x 2 at 200-299 %, 3 x 3 at 300 %..., never a
// fraction (some game pixels would be wider than others).
#include "platform/sdl/screen/whole_scale.h"
#include "platform/sdl/kit_log.h"
#include "platform/sdl/screen/front_screen.h"

#include <SDL.h>
#include <algorithm>

int WholeScaleThatFits(double scale, int displayIndex) {
    int whole = scale >= 1 ? int(std::min<double>(scale, kMaxPixelScale)) : 1;
    SDL_Rect usable;
    if (whole > 1 && SDL_GetDisplayUsableBounds(displayIndex, &usable) == 0) {
        int fits = std::min(usable.w / kScreenWidth, usable.h / kScreenHeight);
        if (fits < whole) {
            KitLog("display %d: its usable area %dx%d holds no window at %dx%d blocks", displayIndex,
                   usable.w, usable.h, whole, whole);
            whole = fits;
        }
    }
    return std::clamp(whole, 1, kMaxPixelScale);
}
