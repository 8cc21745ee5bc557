// The counted key from X's own events, under the rule of z_rule.h.
// The key is found by its place on the keyboard (the XKB key name of Z's
// place), whatever the layout.
#include "platform/sdl/seams/counted_key.h"
#include "platform/sdl/input/kit_input.h"
#include "platform/sdl/kit_log.h"
#include "platform/sdl/x11/z_rule.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstring>

namespace {

// The XKB name of the key in Z's place: first key of the bottom letter row.
constexpr char kZPlaceName[XkbKeyNameLength] = {'A', 'B', '0', '1'};
// Where the evdev keymap puts it, should the server name no keys.
constexpr unsigned kEvdevZKeycode = 52;

bool taking = false;
Display* ourDisplay = nullptr;
Window ourWindow = 0;
unsigned zKeycode = 0;
ZRule zRule;

unsigned FindZKeycode(Display* display) {
    unsigned found = 0;
    XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
    if (keyboard != nullptr && XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success &&
        keyboard->names != nullptr && keyboard->names->keys != nullptr) {
        for (unsigned code = keyboard->min_key_code; code <= keyboard->max_key_code && found == 0; ++code) {
            if (memcmp(keyboard->names->keys[code].name, kZPlaceName, XkbKeyNameLength) == 0) found = code;
        }
    }
    if (keyboard != nullptr) XkbFreeKeyboard(keyboard, 0, True);
    return found;
}

bool HasInputFocus(Display* display, Window window) {
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    return focus == window;
}

}  // namespace

bool StartCountedKeyEvents(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    zKeycode = FindZKeycode(info.info.x11.display);
    if (zKeycode == 0) {
        zKeycode = kEvdevZKeycode;
        KitLog("the X server names no key in Z's place; keycode %u is taken", zKeycode);
    }
    ourDisplay = info.info.x11.display;
    ourWindow = info.info.x11.window;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    // The focus events before this one went by unseen: the server says
    // where the focus is now, and later events follow in order.
    StartZRule(zRule, ourWindow, zKeycode, HasInputFocus(ourDisplay, ourWindow));
    taking = true;
    TakeZFromWindowSystem(true);
    KitLog("Z is read from the X server's key events (keycode %u)", zKeycode);
    return true;
}

void StopCountedKeyEvents() {
    if (!taking) return;
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    TakeZFromWindowSystem(false);
    taking = false;
    ourDisplay = nullptr;
    ourWindow = 0;
}

void HandleCountedKeyEvent(const SDL_Event& event) {
    if (!taking || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
    if (ApplyZRule(zRule, event.syswm.msg->msg.x11.event)) NoteWindowSystemZ(zRule.down);
}
