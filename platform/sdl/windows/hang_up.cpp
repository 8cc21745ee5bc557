// Windows sends no SIGHUP.
#include "platform/sdl/hang_up.h"

void CatchHangUp() {}
bool HangUpArrived() { return false; }
