// Keyboard and mouse state from SDL's events, GetPadState and the test
// for "anything held".
#include "platform/kit.h"
#include "platform/sdl/input/button_replay.h"
#include "platform/sdl/screen/front_screen.h"
#include "platform/sdl/input/joypads.h"
#include "platform/sdl/seams/clock.h"
#include "platform/sdl/kit_hold.h"
#include "platform/sdl/input/kit_input.h"
#include "platform/sdl/kit_session.h"
#include "platform/sdl/run_tally.h"
#include "platform/sdl/seams/input_arrival.h"

#include <SDL.h>
#include <cstring>

namespace {

constexpr int kKeyboardFlag = 0x1000;
constexpr int kJoypadNumberMask = 0xFFF;

bool keyDown[SDL_NUM_SCANCODES];
int countingKeysDown = 0;
ButtonReplay zKey;
bool zFromServer = false;

uint32_t mouseButtonsDown = 0;
bool pointerKnown = false;
int pointerX = 0;
int pointerY = 0;

// Lock and input-method keys report toggles rather than presses, so they
// never count as held: Caps Lock, Kana (Katakana/Hiragana) and Kanji
// (Zenkaku/Hankaku), with their Korean and Apple counterparts.
bool CountsAsHeld(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_CAPSLOCK:
        case SDL_SCANCODE_INTERNATIONAL2:
        case SDL_SCANCODE_LANG1:
        case SDL_SCANCODE_LANG2:
        case SDL_SCANCODE_LANG3:
        case SDL_SCANCODE_LANG4:
        case SDL_SCANCODE_LANG5:
            return false;
        default:
            return true;
    }
}

void HandleKey(const SDL_KeyboardEvent& key) {
    // Auto-repeat is no new press.
    if (key.repeat != 0) return;
    SDL_Scancode code = key.keysym.scancode;
    if (code <= SDL_SCANCODE_UNKNOWN || code >= SDL_NUM_SCANCODES) return;
    bool down = key.state == SDL_PRESSED;
    if (keyDown[code] == down) return;
    keyDown[code] = down;
    if (CountsAsHeld(code)) countingKeysDown += down ? 1 : -1;
    if (code == SDL_SCANCODE_Z && !zFromServer) NoteButtonChange(zKey, down);
}

void MovePointer(int x, int y) {
    pointerKnown = true;
    pointerX = x;
    pointerY = y;
}

bool PointerInClientArea() {
    // The right and bottom edges count as inside.
    return pointerKnown && pointerX >= 0 && pointerX <= kScreenWidth && pointerY >= 0 &&
           pointerY <= kScreenHeight;
}

}  // namespace

void ResetInputState() {
    memset(keyDown, 0, sizeof keyDown);
    countingKeysDown = 0;
    ResetButton(zKey, false);
    zFromServer = false;
    mouseButtonsDown = 0;
    pointerKnown = false;
}

void HandleInputEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key);
            break;
        case SDL_MOUSEMOTION:
            MovePointer(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            MovePointer(event.button.x, event.button.y);
            uint32_t bit = SDL_BUTTON(event.button.button);
            if (event.button.state == SDL_PRESSED) {
                mouseButtonsDown |= bit;
            } else {
                mouseButtonsDown &= ~bit;
            }
            break;
        }
        default:
            break;
    }
}

void TakeZFromWindowSystem(bool fromServer) { zFromServer = fromServer; }

void NoteWindowSystemZ(bool down) {
    if (zFromServer) NoteButtonChange(zKey, down);
}

void ForgetPointerPosition() { pointerKnown = false; }

void ForgetPadChanges() {
    ForgetButtonChanges(zKey);
    ForgetFirstJoypadChanges();
}

bool AnythingHeld() {
    if (!HoldWhileInactive()) return false;
    if (countingKeysDown > 0) return true;
    if (AnyJoypadInputHeld()) return true;
    return mouseButtonsDown != 0 && PointerInClientArea();
}

int GetPadState(int padType) {
    int bits = 0;
    if (KitActiveNow() || HoldWhileInactive()) {
        // SDL is pumped on a new millisecond, or within one as soon as the
        // window system's connection shows that input has arrived.
        if (kit.phase == KitPhase::Running) {
            uint64_t millis = FreshMillis(kit.padSerial);
            // A new millisecond pumps anyway; within one, only arrived input does.
            if (millis == kit.pumpedMillis && InputArrivedSinceTick()) kit.pumpedMillis = kNeverPumped;
            PumpKitEventsOnce(millis);
        }
        if ((padType & kKeyboardFlag) != 0 && ReadButton(zKey)) bits |= kPadButton1;
        if ((padType & kJoypadNumberMask) == 1 && ReadFirstJoypadButton()) bits |= kPadButton1;
    }
    TallyPadRead(bits);
    return bits;
}
