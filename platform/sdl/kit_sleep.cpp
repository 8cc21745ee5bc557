// Sleeping until an event arrives, instead of waking every millisecond to
// look: on the X connection itself, or in SDL's wait elsewhere (Wayland).
#include "platform/sdl/kit_sleep.h"
#include "platform/sdl/input/joypads.h"
#include "platform/sdl/seams/clock.h"
#include "platform/sdl/kit_session.h"
#include "platform/sdl/seams/input_arrival.h"

#include <SDL.h>
#include <algorithm>

namespace {

// SDL notices a joypad plugged in only when it is pumped.
constexpr uint64_t kHotPlugCheckMillis = 50;

}  // namespace

void SleepUntilEvent(uint64_t untilMicros) {
    if (AnyJoypadOpen()) {
        SDL_Delay(1);
    } else {
        uint64_t now = ReadClockMicros();
        // Whole milliseconds, rounded down: the sleep never passes the deadline.
        uint64_t left = untilMicros > now ? (untilMicros - now) / 1000u : 0;
        int timeout = int(std::min(left, kHotPlugCheckMillis));
        // Elsewhere SDL waits; with no event pointer the event that ends
        // the sleep stays queued for the pump.
        if (timeout > 0 && !SleepUntilInputArrives(timeout)) SDL_WaitEventTimeout(nullptr, timeout);
    }
    kit.pumpedMillis = kNeverPumped;
}
