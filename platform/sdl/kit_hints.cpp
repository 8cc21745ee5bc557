// The SDL hints set at override priority, and the log of what they override.
#include "platform/sdl/kit_hints.h"
#include "platform/sdl/kit_log.h"

#include <SDL.h>
#include <cstring>

void OverrideHint(const char* name, const char* value) {
    // SDL's hint names are the names of their environment variables.
    const char* players = SDL_getenv(name);
    if (players != nullptr && strcmp(players, value) != 0)
        KitLog("the player's %s=%s is overridden: %s", name, players, value);
    SDL_SetHintWithPriority(name, value, SDL_HINT_OVERRIDE);
}

void SetHintsBeforeStart() {
    // The kit updates joysticks itself, once per millisecond.
    OverrideHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    // A present that waited for the display's frame would stop the polling
    // loop for up to a frame each time the screen changes.
    OverrideHint(SDL_HINT_RENDER_VSYNC, "0");
}

// On X11 a plain shared-memory surface takes the window's pixels, so
// presenting never waits for the display's refresh. SDL's Wayland driver has
// no surface of its own: there the window's pixels go through SDL's renderer,
// which "0" would switch off and leave the window without a surface; a
// player's variable is set back to SDL's own choice there, "1".
void ChooseWindowSurface(const char* driver) {
    bool wayland = driver != nullptr && strcmp(driver, "wayland") == 0;
    if (!wayland) {
        OverrideHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else if (SDL_getenv(SDL_HINT_FRAMEBUFFER_ACCELERATION) != nullptr) {
        OverrideHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    }
    KitLog("window pixels %s", wayland ? "through SDL's renderer" : "in a plain surface");
}
