// Windows has no X server.
#include "platform/sdl/seams/window_errors.h"

void CatchWindowErrors() {}
void StopCatchingWindowErrors() {}
bool WindowDestroyedFromOutside(const SDL_Event&, SDL_Window*) { return false; }
