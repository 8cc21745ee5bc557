// The kit's own input state, kept from SDL's events: every key, the mouse
// buttons and the pointer, with a latch for the Z key.
#pragma once

union SDL_Event;

// Forgets every key, button and latch; called when the kit starts.
void ResetInputState();
// Key and mouse events.
void HandleInputEvent(const SDL_Event& event);
// The pointer has left the window.
void ForgetPointerPosition();
// Whether something counts as held for WaitForAnyInput: a key other than
// Caps Lock, Kana and Kanji, any joypad input, or a mouse button inside the
// client area. Holds first while the window is inactive.
bool AnythingHeld();
// Drops presses latched for GetPadState: presses made while the program
// was waiting are not counted afterwards.
void ForgetPadLatches();
