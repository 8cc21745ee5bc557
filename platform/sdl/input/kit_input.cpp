// Keyboard and mouse state from SDL's events, the counted Z key, and the
// test for "anything held".
#include "platform/sdl/input/kit_input.h"
#include "platform/sdl/input/button_replay.h"
#include "platform/sdl/input/joypads.h"
#include "platform/sdl/screen/front_screen.h"

#include <SDL.h>
#include <cstring>

namespace {

// Turns SDL's key and mouse events into a held state: a table of keys, a count, a button mask and
// the last pointer position. Changes of Z also go to zKey for replay, either from SDL or from the
// window system. AnyInputHeld joins this state with the joypads, and a wait compares its
// successive answers to find the moment a press begins. A wait runs from WatchForPress, through
// NoteInputForWait after each event, to ForgetPadChangesOfWait.
bool keyDown[SDL_NUM_SCANCODES];
// Equals the number of keys down in keyDown that CountsAsHeld accepts, which spares the held test
// a scan.
int countingKeysDown = 0;
bool zFromServer = false;

uint32_t mouseButtonsDown = 0;
bool pointerKnown = false;
int pointerX = 0;
int pointerY = 0;

bool watchingForPress = false;
bool heldInWatch = false;
bool pressMarked = false;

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
    // Only a real change may pass: a second down without an up between would raise the count
    // twice, and one release would leave it above zero.
    if (keyDown[code] == down) return;
    keyDown[code] = down;
    if (CountsAsHeld(code)) countingKeysDown += down ? 1 : -1;
    // When the window system supplies Z, SDL's event still updates the table and the count, but
    // adds no change to zKey.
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

ButtonReplay zKey;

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

void WatchForPress() {
    watchingForPress = true;
    // Input held from before does not end the wait: there must first be an event after which
    // nothing is held, then a press.
    heldInWatch = AnyInputHeld();
    pressMarked = false;
}

void NoteInputForWait(bool windowActive) {
    if (!watchingForPress || pressMarked) return;
    bool held = AnyInputHeld();
    if (held && !heldInWatch && windowActive) {
        MarkButtonChanges(zKey);
        MarkFirstJoypadChanges();
        pressMarked = true;
    }
    // Kept up while the window is inactive as well, so a key pressed then and still held on
    // activation is no new press.
    heldInWatch = held;
}

bool PressArrivedInWatch() { return pressMarked; }

void ForgetPadChangesOfWait() {
    if (watchingForPress && pressMarked) {
        // The mark includes the press that ended the wait: if Z went down, up and down, and the
        // first down ended it, one change is dropped and the up and second down remain.
        ForgetButtonChangesBeforeMark(zKey);
        ForgetFirstJoypadChangesBeforeMark();
    } else {
        ForgetPadChanges();
    }
    watchingForPress = false;
    pressMarked = false;
}

bool AnyInputHeld() {
    if (countingKeysDown > 0) return true;
    if (AnyJoypadInputHeld()) return true;
    return mouseButtonsDown != 0 && PointerInClientArea();
}
