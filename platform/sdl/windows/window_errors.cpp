// Windows has no X server.
#include "platform/sdl/server_window.h"

void CatchServerErrors() {}
void StopCatchingServerErrors() {}
void HandleServerWindowEvent(const SDL_Event&) {}
