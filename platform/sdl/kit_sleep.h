// How the waits and the hold sleep: until something happens.
#pragma once

#include <cstdint>

constexpr uint64_t kNoDeadline = UINT64_MAX;

// Sleeps until the window system has an event for the kit, the monotonic
// clock reaches untilMicros, or 50 ms have passed, so that the pump after it
// finds joypads plugged in meanwhile. With a joypad open, whose state SDL
// must poll, it sleeps 1 ms. The pump after it always pumps SDL, whatever
// millisecond it is.
void SleepUntilEvent(uint64_t untilMicros);
