// WaitMilliseconds and WaitForAnyInput: they sleep until something happens
// (an event, the wait's deadline, the joypad hot-plug check) and pump.
#include "platform/kit.h"
#include "platform/sdl/input/pass_clock.h"
#include "platform/sdl/input/kit_input.h"
#include "platform/sdl/kit_pump.h"
#include "platform/sdl/kit_sleep.h"
#include "platform/sdl/run_tally.h"

namespace {

constexpr int64_t kBusyTailMicros = 4000;

// Holds first while the window is inactive.
bool AnythingHeld() { return HoldWhileInactive() && AnyInputHeld(); }
// Something held, or a press that began since the wait for a press began.
bool PressArrived() { return HoldWhileInactive() && (PressArrivedInWatch() || AnyInputHeld()); }

}  // namespace

int WaitMilliseconds(int ms) {
    EndRunTally(passReading);
    int64_t start = int64_t(ReadClockMicros());
    int64_t length = int64_t(ms) * 1000;
    if (length > kBusyTailMicros) {
        uint64_t tail = uint64_t(start + length - kBusyTailMicros);
        bool open = PumpMessages() != -1;
        while (open && ReadClockMicros() < tail) {
            SleepUntilEvent(tail);
            open = PumpMessages() != -1;
        }
    }
    // The last 4 ms without sleeping, so that the wait ends on time; once
    // the window has been closed, the whole rest of the wait is spent here.
    while (int64_t(ReadClockMicros()) - start < length) {
    }
    ForgetPadChanges();
    return 0;
}

int WaitForAnyInput() {
    EndRunTally(passReading);
    // Until nothing is held...
    if (PumpMessages() != -1) {
        while (AnythingHeld()) {
            SleepUntilEvent(kNoDeadline);
            if (PumpMessages() == -1) break;
        }
    }
    // ...then until something is pressed.
    int result = 0;
    WatchForPress();
    if (PumpMessages() != -1) {
        for (;;) {
            if (PressArrived()) {
                result = 1;
                break;
            }
            SleepUntilEvent(kNoDeadline);
            if (PumpMessages() == -1) break;
        }
    }
    // Presses made during the wait do not count; those that came after the
    // input that ended it do, even when the same pump took them in.
    ForgetPadChangesOfWait();
    if (result != 0) BeginRunTally(passReading);
    return result;
}
