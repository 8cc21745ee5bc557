// Bringing the front screen's changed parts to the window.
#pragma once

struct SDL_Window;

// Forgets what changed and marks the whole screen for the next copy.
void MarkWholeFrontScreenChanged();
// Whether anything waits to be copied.
bool FrontScreenHasChanges();
// Copies the changed parts to the window's surface and shows them.
// -1 when the window has no usable surface (the changes are kept).
int PresentFrontScreen(SDL_Window* window);
