// The display scale on Windows: the monitor's effective DPI, which the
// per-monitor DPI awareness of the manifest makes the true one (96 is 100 %).
#include "platform/sdl/seams/display_scale.h"
#include "platform/sdl/screen/front_screen.h"

#include <SDL.h>
#include <algorithm>

namespace {
constexpr float kDpiOfOneToOne = 96.0f;
}

int WholePixelScaleOf(int displayIndex) {
    float dpi = 0;
    if (SDL_GetDisplayDPI(displayIndex, &dpi, nullptr, nullptr) != 0 || dpi < kDpiOfOneToOne) return 1;
    int scale = int(dpi / kDpiOfOneToOne);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(displayIndex, &usable) == 0) {
        scale = std::min({scale, usable.w / kScreenWidth, usable.h / kScreenHeight});
    }
    return std::clamp(scale, 1, kMaxPixelScale);
}

uint32_t ScaleWindowFlags() { return 0; }
