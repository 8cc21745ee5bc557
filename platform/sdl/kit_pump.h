// The pump's hold while the window is not active or is minimised.
#pragma once

// Handles events and sleeps while the window is inactive or minimised.
// Returns false once the window has been closed, true when it is active.
bool HoldWhileInactive();
