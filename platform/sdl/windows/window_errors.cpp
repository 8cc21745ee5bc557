// Windows has no X server.
#include "platform/sdl/seams/window_errors.h"

void CatchServerErrors() {}
void StopCatchingServerErrors() {}
void HandleServerWindowEvent(const SDL_Event&) {}
