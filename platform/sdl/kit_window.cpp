// The window: creation, icon and placement.
#include "platform/sdl/kit_window.h"
#include "platform/sdl/seams/window_manager.h"
#include "platform/sdl/seams/display_scale.h"
#include "platform/sdl/screen/front_screen_present.h"
#include "platform/sdl/kit_config.h"
#include "platform/sdl/kit_log.h"
#include "platform/sdl/window_icon.h"

#include <SDL.h>
#include <cstring>

namespace {

// How long a window manager may take to frame the window at start.
constexpr Uint64 kFrameWaitMillis = 300;

void SetIcon(SDL_Window* window, int iconId) {
    if (iconId != kProgramIconId) {
        KitLog("the program has no icon numbered %d; the window shows none", iconId);
        return;
    }
    SDL_Surface* icon = SDL_LoadBMP_RW(SDL_RWFromConstMem(kWindowIconBmp, int(kWindowIconBmpSize)), 1);
    if (icon == nullptr) {
        KitLog("the icon cannot be read: %s", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// The frame a window manager draws around the window, known only once the
// window is on the screen and the manager has framed it: waited for a
// moment where a manager says it publishes frames. Zero without a frame.
struct Frame {
    int top = 0, left = 0, bottom = 0, right = 0;
};

Frame WaitForFrame(SDL_Window* window) {
    Frame frame;
    if (!WindowManagerReportsFrames(window)) return frame;
    Uint64 deadline = SDL_GetTicks64() + kFrameWaitMillis;
    do {
        SDL_PumpEvents();
        if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) {
            return Frame{};
        }
        if (frame.top != 0 || frame.left != 0 || frame.bottom != 0 || frame.right != 0) return frame;
        SDL_Delay(2);
    } while (SDL_GetTicks64() < deadline);
    return frame;
}

// The client area's top-left corner lies at ((screen width - W) / 2,
// (screen height - H) / 2) of the display that holds the window, W x H
// being its outer size with frame and caption: close to the centre, shifted
// up and left by the frame. Where the desktop places windows itself
// (Wayland) the request has no effect.
void Place(SDL_Window* window) {
    int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) != 0) return;
    Frame frame = WaitForFrame(window);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    int outerWidth = width + frame.left + frame.right;
    int outerHeight = height + frame.top + frame.bottom;
    int x = screen.x + (screen.w - outerWidth) / 2;
    int y = screen.y + (screen.h - outerHeight) / 2;
    SDL_SetWindowPosition(window, x, y);
    KitLog("window frame %d/%d/%d/%d (top/left/bottom/right); client area asked at %d,%d of display %d",
           frame.top, frame.left, frame.bottom, frame.right, x, y, display);
}

// The window's fixed size: its limits in the order SDL accepts (a minimum
// above the maximum is refused), then the size.
void SetFixedSize(SDL_Window* window, int width, int height) {
    int oldWidth = 0, oldHeight = 0;
    SDL_GetWindowMaximumSize(window, &oldWidth, &oldHeight);
    if (width >= oldWidth && height >= oldHeight) {
        SDL_SetWindowMaximumSize(window, width, height);
        SDL_SetWindowMinimumSize(window, width, height);
    } else {
        SDL_SetWindowMinimumSize(window, width, height);
        SDL_SetWindowMaximumSize(window, width, height);
    }
    SDL_SetWindowSize(window, width, height);
}

// Takes the whole scale of the display that holds the window.
bool TakeDisplayScale(SDL_Window* window, int width, int height) {
    int display = SDL_GetWindowDisplayIndex(window);
    int scale = WholePixelScaleOf(display < 0 ? 0 : display);
    if (scale == frontScreenScale) return false;
    frontScreenScale = scale;
    SetFixedSize(window, width * scale, height * scale);
    KitLog("display %d: each game pixel shown as %dx%d window pixels", display, scale, scale);
    return true;
}

int configuredWidth = 0, configuredHeight = 0;
bool configuredWindowed = true;

}  // namespace

void FollowDisplayScale(SDL_Window* window) {
    // A full-screen window keeps the display mode it asked for.
    if (!configuredWindowed) return;
    if (TakeDisplayScale(window, configuredWidth, configuredHeight)) MarkWholeFrontScreenChanged();
}

SDL_Window* OpenKitWindow(const KitConfig& config) {
    Uint32 flags = SDL_WINDOW_HIDDEN | ScaleWindowFlags();
    if (!config.windowed) flags |= SDL_WINDOW_FULLSCREEN;
    SDL_Window* window = SDL_CreateWindow(config.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          config.width, config.height, flags);
    if (window == nullptr) {
        KitLog("the window cannot be created: %s", SDL_GetError());
        return nullptr;
    }
    SetIcon(window, config.iconId);
    configuredWidth = config.width;
    configuredHeight = config.height;
    configuredWindowed = config.windowed;
    frontScreenScale = 1;
    if (config.windowed) TakeDisplayScale(window, config.width, config.height);
    SDL_ShowWindow(window);
    // The fixed size again, now that the window has its role on the
    // desktop: a Wayland compositor learns it before the first frame maps
    // the window, and floats the window instead of tiling it.
    int width = config.width * frontScreenScale, height = config.height * frontScreenScale;
    SDL_SetWindowMinimumSize(window, width, height);
    SDL_SetWindowMaximumSize(window, width, height);
    // The frame is known only once the window is on the screen.
    if (config.windowed) Place(window);
    SDL_RaiseWindow(window);
    return window;
}

void LogWhereTheWindowIs(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && strcmp(driver, "wayland") == 0) {
        KitLog("the compositor places the window; its position is not told to programs");
        int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
        SDL_GetWindowSize(window, &width, &height);
        SDL_GetWindowSizeInPixels(window, &pixelWidth, &pixelHeight);
        KitLog("window %dx%d, its buffer %dx%d pixels", width, height, pixelWidth, pixelHeight);
        return;
    }
    // Whatever the window manager made of the request.
    SDL_PumpEvents();
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &width, &height);
    KitLog("client area %dx%d at %d,%d", width, height, x, y);
}
