// Windows has no session bus to start.
#include "platform/sdl/seams/session_bus.h"

void KeepSessionBusFromStarting() {}
