// Joypads: opening them as they arrive, closing them as they leave, and
// reading them.
#include "platform/sdl/input/joypads.h"
#include "platform/sdl/kit_log.h"

#include <SDL.h>
#include <cstdlib>

namespace {

// Keeps the open joypads in a packed array whose slot 0 feeds the counted button. SDL's device
// events open and close entries, and button events from slot 0 go as changes into
// firstJoypadButton, where the reads replay them. Whenever slot 0 gets a new joypad or falls
// empty, the button restarts from the state at that moment, so changes left by the old joypad are
// not read as the new one's. The held test asks SDL for the present state of every open joypad
// instead of following events.
struct Joypad {
    SDL_JoystickID id = -1;
    // Belongs to the controller when there is one, and then goes away with it; CloseJoypad
    // therefore closes one of the two, never both.
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* controller = nullptr;  // null for a plain joystick
};

constexpr int kMaxJoypads = 16;
// An axis counts as held beyond 35 % of its travel from where it rested
// when the joypad was opened.
constexpr int kAxisDeadZone = 32767 * 35 / 100;

// Slots 0 to joypadCount - 1 are in use, in order of arrival.
Joypad joypads[kMaxJoypads];
int joypadCount = 0;

int FindJoypad(SDL_JoystickID id) {
    for (int i = 0; i < joypadCount; ++i) {
        if (joypads[i].id == id) return i;
    }
    return -1;
}

// Gives the starting state for ResetButton: a button already held when its joypad becomes the
// first is taken as down, not queued as a new press.
bool FirstButtonNow() {
    if (joypadCount == 0) return false;
    const Joypad& first = joypads[0];
    if (first.controller != nullptr) {
        return SDL_GameControllerGetButton(first.controller, SDL_CONTROLLER_BUTTON_A) != 0;
    }
    return SDL_JoystickGetButton(first.joystick, 0) != 0;
}

void OpenJoypad(int deviceIndex) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // SDL announces a game controller by a joystick event and a controller event, so the second
    // one finds the id in the list and stops here.
    if (id < 0 || FindJoypad(id) >= 0) return;
    if (joypadCount == kMaxJoypads) {
        KitLog("joypad %d ignored: %d joypads are open already", int(id), kMaxJoypads);
        return;
    }
    Joypad pad;
    pad.id = id;
    if (SDL_IsGameController(deviceIndex)) {
        pad.controller = SDL_GameControllerOpen(deviceIndex);
        if (pad.controller != nullptr) pad.joystick = SDL_GameControllerGetJoystick(pad.controller);
    }
    // Also reached when the controller could not be opened: the device then serves as a plain
    // joystick, and its raw button 0 counts.
    if (pad.joystick == nullptr) pad.joystick = SDL_JoystickOpen(deviceIndex);
    if (pad.joystick == nullptr) {
        KitLog("joypad %d could not be opened: %s", int(id), SDL_GetError());
        return;
    }
    joypads[joypadCount++] = pad;
    const char* name = SDL_JoystickName(pad.joystick);
    KitLog("joypad %d found: %s (%s, %d buttons, %d axes, %d hats)", joypadCount,
           name != nullptr ? name : "unnamed", pad.controller != nullptr ? "game controller" : "joystick",
           SDL_JoystickNumButtons(pad.joystick), SDL_JoystickNumAxes(pad.joystick),
           SDL_JoystickNumHats(pad.joystick));
    if (joypadCount == 1) ResetButton(firstJoypadButton, FirstButtonNow());
}

void CloseJoypad(const Joypad& pad) {
    if (pad.controller != nullptr) {
        SDL_GameControllerClose(pad.controller);
    } else {
        SDL_JoystickClose(pad.joystick);
    }
}

void RemoveJoypad(SDL_JoystickID id) {
    int at = FindJoypad(id);
    if (at < 0) return;
    CloseJoypad(joypads[at]);
    // Moving the rest down keeps the order of arrival: when A leaves A, B and C, B becomes joypad
    // 1 and C joypad 2.
    for (int i = at; i + 1 < joypadCount; ++i) joypads[i] = joypads[i + 1];
    --joypadCount;
    KitLog("joypad %d left; %d remain", at + 1, joypadCount);
    if (at == 0) {
        ResetButton(firstJoypadButton, FirstButtonNow());
    }
}

void SetFirstButton(SDL_JoystickID id, bool down) {
    if (joypadCount == 0 || joypads[0].id != id) return;
    NoteButtonChange(firstJoypadButton, down);
}

bool JoypadInputHeld(SDL_Joystick* joystick) {
    for (int i = SDL_JoystickNumButtons(joystick) - 1; i >= 0; --i) {
        if (SDL_JoystickGetButton(joystick, i) != 0) return true;
    }
    for (int i = SDL_JoystickNumHats(joystick) - 1; i >= 0; --i) {
        if (SDL_JoystickGetHat(joystick, i) != SDL_HAT_CENTERED) return true;
    }
    for (int i = SDL_JoystickNumAxes(joystick) - 1; i >= 0; --i) {
        Sint16 rest = 0;
        SDL_JoystickGetAxisInitialState(joystick, i, &rest);
        // Taken as int because the difference can exceed 16 bits. The dead zone works out to
        // 11468, so a trigger that rests at -32768 counts as held above -21300, not merely for
        // being far from zero.
        if (std::abs(int(SDL_JoystickGetAxis(joystick, i)) - int(rest)) > kAxisDeadZone) return true;
    }
    return false;
}

}  // namespace

ButtonReplay firstJoypadButton;

void OpenJoypadsPresent() {
    int count = SDL_NumJoysticks();
    KitLog("joypads present: %d", count < 0 ? 0 : count);
    for (int i = 0; i < count; ++i) OpenJoypad(i);
}

void CloseAllJoypads() {
    for (int i = 0; i < joypadCount; ++i) CloseJoypad(joypads[i]);
    joypadCount = 0;
    ResetButton(firstJoypadButton, false);
}

void HandleJoypadEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_JOYDEVICEADDED:
            // For an arrival SDL passes a device index here; for a removal or a button it passes
            // the instance id that FindJoypad compares.
            OpenJoypad(event.jdevice.which);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenJoypad(event.cdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            RemoveJoypad(event.jdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            RemoveJoypad(event.cdevice.which);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            // A game controller sends raw joystick button events too, and its raw button 0 need
            // not be A, so these count only for a plain joystick.
            if (joypadCount > 0 && joypads[0].controller == nullptr && event.jbutton.button == 0) {
                SetFirstButton(event.jbutton.which, event.jbutton.state == SDL_PRESSED);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (joypadCount > 0 && joypads[0].controller != nullptr &&
                event.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                SetFirstButton(event.cbutton.which, event.cbutton.state == SDL_PRESSED);
            }
            break;
        default:
            break;
    }
}

void ForgetFirstJoypadChanges() { ForgetButtonChanges(firstJoypadButton); }
void MarkFirstJoypadChanges() { MarkButtonChanges(firstJoypadButton); }
void ForgetFirstJoypadChangesBeforeMark() { ForgetButtonChangesBeforeMark(firstJoypadButton); }

bool AnyJoypadOpen() { return joypadCount > 0; }

bool AnyJoypadInputHeld() {
    for (int i = 0; i < joypadCount; ++i) {
        if (JoypadInputHeld(joypads[i].joystick)) return true;
    }
    return false;
}
