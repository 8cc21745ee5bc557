// The joypads the kit has open, in the order they arrived; the first of
// them is joypad 1.
#pragma once

union SDL_Event;

// Opens every joypad present and logs what was found.
void OpenJoypadsPresent();
// Closes every joypad; called by EndKit and by a failed start.
void CloseAllJoypads();
// Joypads arriving and leaving, and the first joypad's first button.
void HandleJoypadEvent(const SDL_Event& event);
// Whether joypad 1's first button is held or went down since the previous
// call (A on a game controller, raw button 0 on any other joystick).
bool TakeFirstJoypadButton();
void ForgetFirstJoypadLatch();
// Whether any button, hat or axis (beyond a dead zone) of any open joypad
// is held.
bool AnyJoypadInputHeld();
