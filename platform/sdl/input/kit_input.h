// The kit's own input state, kept from SDL's events: every key, the mouse
// buttons and the pointer; the Z key's changes are replayed to GetPadState.
#pragma once

#include "platform/sdl/input/button_replay.h"

union SDL_Event;

// The Z key as GetPadState reads it.
extern ButtonReplay zKey;
inline bool ReadZKey() { return ReadButton(zKey); }

// Forgets every key and button; called when the kit starts.
void ResetInputState();
// Key and mouse events.
void HandleInputEvent(const SDL_Event& event);
// The pointer has left the window.
void ForgetPointerPosition();
// Whether something counts as held for WaitForAnyInput: a key other than
// Caps Lock, Kana and Kanji, any joypad input, or a mouse button inside the
// client area.
bool AnyInputHeld();
// Whether Z's changes come from the window system's own key events
// (NoteWindowSystemZ) rather than from SDL's key events.
void TakeZFromWindowSystem(bool fromServer);
// A change of Z from the window system's own events.
void NoteWindowSystemZ(bool down);
// Drops the counted buttons' changes not yet read by GetPadState: presses
// made while the program was waiting are not counted afterwards.
void ForgetPadChanges();
// WaitForAnyInput's wait for a press. From WatchForPress on, the first input
// event that makes something held while the window is active
// (NoteInputForWait, called after each input event is handled) ends the
// wait, even when the input was released again before the wait looked: a
// program held up by a busy machine must not miss the key that starts a
// run. It marks where the counted buttons' changes stand; at the end of the
// wait ForgetPadChangesOfWait drops the changes up to the mark, or all of
// them when there is none: presses that came after the input that ended
// the wait, even in the same pump, are read by the run.
void WatchForPress();
void NoteInputForWait(bool windowActive);
bool PressArrivedInWatch();
void ForgetPadChangesOfWait();
