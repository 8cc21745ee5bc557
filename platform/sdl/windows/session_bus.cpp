// Windows has no session bus to start.
#include "platform/sdl/session_bus.h"

void KeepSessionBusFromStarting() {}
