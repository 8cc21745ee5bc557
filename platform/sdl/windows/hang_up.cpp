// Windows sends no SIGHUP.
#include "platform/sdl/seams/hang_up.h"

void CatchHangUp() {}
bool HangUpArrived() { return false; }
