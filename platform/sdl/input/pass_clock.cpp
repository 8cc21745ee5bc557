// GetMillisecondCount over the system's clock: the one place that keeps the
// pass reading.
#include "platform/sdl/input/pass_clock.h"

#include "platform/kit.h"
#include "platform/sdl/run_tally.h"

PassReading passReading;

int GetMillisecondCount(int) {
    passReading.millis = ReadPassMillis();
    ++passReading.serial;
    TallyClockRead();
    return int(passReading.millis & 0x7FFFFFFFu);
}
