// The counted key where there is no X server to read it from: SDL's key
// events carry it.
#include "platform/sdl/seams/counted_key.h"

bool StartCountedKeyEvents(SDL_Window*) { return false; }
void StopCountedKeyEvents() {}
void HandleCountedKeyEvent(const SDL_Event&) {}
