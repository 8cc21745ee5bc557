// Presenting on Windows: a dirty rectangle to the window's surface, at once.
#include "platform/sdl/seams/present_pace.h"

bool PresentMayGoNow(SDL_Window*, uint64_t) { return true; }
void ResetPresentPace() {}
