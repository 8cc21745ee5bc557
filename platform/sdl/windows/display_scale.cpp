// The display scale on Windows: the monitor's effective DPI, which the
// per-monitor DPI awareness of the manifest makes the true one (96 is 100 %).
#include "platform/sdl/seams/display_scale.h"
#include "platform/sdl/screen/whole_scale.h"

#include <SDL.h>

namespace {
constexpr float kDpiOfOneToOne = 96.0f;
}

int WholePixelScaleOf(int displayIndex) {
    float dpi = 0;
    if (SDL_GetDisplayDPI(displayIndex, &dpi, nullptr, nullptr) != 0 || dpi < kDpiOfOneToOne) return 1;
    return WholeScaleThatFits(dpi / kDpiOfOneToOne, displayIndex);
}

uint32_t ScaleWindowFlags() { return 0; }
