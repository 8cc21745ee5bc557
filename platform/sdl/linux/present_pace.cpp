// Presenting on Linux. X11: a dirty rectangle of shared memory, at once.
// Wayland: SDL redraws the whole window through its renderer at each
// present, and the compositor shows only the last buffer of each frame; so
// a present goes out at once when the last one has been shown (its frame
// callback is done), and otherwise waits for that frame. The callback is
// asked for on the window's own surface just before SDL commits the
// present, and arrives while SDL reads the connection.
#include "platform/sdl/seams/present_pace.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client.h>

namespace {

wl_callback* frameCallback = nullptr;
uint64_t heldSince = 0;
bool holding = false;

void FrameDone(void*, wl_callback* callback, uint32_t) {
    wl_callback_destroy(callback);
    if (callback == frameCallback) frameCallback = nullptr;
}
const wl_callback_listener frameListener = {FrameDone};

wl_surface* WaylandSurfaceOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
    return info.info.wl.surface;
}

}  // namespace

bool PresentMayGoNow(SDL_Window* window, uint64_t millis) {
    static int wayland = -1;
    if (wayland < 0) wayland = WaylandSurfaceOf(window) != nullptr;
    if (!wayland) return true;
    if (frameCallback != nullptr) {
        if (!holding) heldSince = millis, holding = true;
        if (millis - heldSince < kLongestPresentHold) return false;
    }
    holding = false;
    wl_surface* surface = WaylandSurfaceOf(window);
    if (surface == nullptr) return true;
    frameCallback = wl_surface_frame(surface);
    wl_callback_add_listener(frameCallback, &frameListener, nullptr);
    return true;
}

void ResetPresentPace() {
    // A callback still on its way destroys itself when it arrives.
    frameCallback = nullptr;
    holding = false;
}
