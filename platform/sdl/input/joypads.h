// The joypads the kit has open, in the order they arrived; the first of
// them is joypad 1.
#pragma once

#include "platform/sdl/input/button_replay.h"

union SDL_Event;

// Opens every joypad present and logs what was found.
void OpenJoypadsPresent();
// Closes every joypad; called by EndKit and by a failed start.
void CloseAllJoypads();
// Joypads arriving and leaving, and the first joypad's first button.
void HandleJoypadEvent(const SDL_Event& event);
// Joypad 1's first button (A on a game controller, raw button 0 on any other
// joystick) for one GetPadState read, its changes replayed in order.
extern ButtonReplay firstJoypadButton;
inline bool ReadFirstJoypadButton() { return ReadButton(firstJoypadButton); }
void ForgetFirstJoypadChanges();
void MarkFirstJoypadChanges();
void ForgetFirstJoypadChangesBeforeMark();
// Whether a joypad is open: its state is polled, once per millisecond.
bool AnyJoypadOpen();
// Whether any button, hat or axis (beyond a dead zone) of any open joypad
// is held.
bool AnyJoypadInputHeld();
