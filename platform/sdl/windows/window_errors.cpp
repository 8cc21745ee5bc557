// Windows has no X server.
#include "platform/sdl/seams/window_errors.h"

void CatchWindowErrors() {}
void StopCatchingWindowErrors() {}
void HandleWindowSystemEvent(const SDL_Event&) {}
