// The window: creation, icon and placement.
#include "platform/sdl/kit_window.h"
#include "platform/sdl/kit_config.h"
#include "platform/sdl/kit_log.h"
#include "platform/sdl/window_icon.h"

#include <SDL.h>

namespace {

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

// The client area's top-left corner lies at ((screen width - W) / 2,
// (screen height - H) / 2), W x H being the outer size of the window with
// its frame and caption: close to the centre, shifted up and left by the
// frame. Without a known frame the client area is centred.
void Place(SDL_Window* window, const KitConfig& config) {
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(0, &screen) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
        top = left = bottom = right = 0;
    }
    int outerWidth = config.width + left + right;
    int outerHeight = config.height + top + bottom;
    int x = screen.x + (screen.w - outerWidth) / 2;
    int y = screen.y + (screen.h - outerHeight) / 2;
    SDL_SetWindowPosition(window, x, y);
    KitLog("window frame %d/%d/%d/%d (top/left/bottom/right), client area at %d,%d", top, left, bottom, right,
           x, y);
}

}  // namespace

SDL_Window* OpenKitWindow(const KitConfig& config) {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!config.windowed) flags |= SDL_WINDOW_FULLSCREEN;
    SDL_Window* window = SDL_CreateWindow(config.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          config.width, config.height, flags);
    if (window == nullptr) {
        KitLog("the window cannot be created: %s", SDL_GetError());
        return nullptr;
    }
    SetIcon(window, config.iconId);
    SDL_ShowWindow(window);
    // The frame is known only once the window is on the screen.
    if (config.windowed) Place(window, config);
    SDL_RaiseWindow(window);
    return window;
}
