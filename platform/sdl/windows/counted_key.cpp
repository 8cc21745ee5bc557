// The counted key where there is no X server to read it from: SDL's key
// events carry it.
#include "platform/sdl/seams/counted_key.h"

bool StartServerKeys(SDL_Window*) { return false; }
void StopServerKeys() {}
void HandleServerKeyEvent(const SDL_Event&) {}
