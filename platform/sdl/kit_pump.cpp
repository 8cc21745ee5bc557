// What a polling pass calls, PumpMessages and GetPadState, and the hold
// while the window is inactive or minimised.
#include "platform/kit.h"
#include "platform/sdl/input/joypads.h"
#include "platform/sdl/input/kit_input.h"
#include "platform/sdl/kit_hold.h"
#include "platform/sdl/kit_session.h"
#include "platform/sdl/kit_sleep.h"
#include "platform/sdl/run_tally.h"
#include "platform/sdl/screen/front_screen_present.h"
#include "platform/sdl/seams/clock.h"
#include "platform/sdl/seams/input_arrival.h"

namespace {

constexpr int kKeyboardFlag = 0x1000;
constexpr int kJoypadNumberMask = 0xFFF;

}  // namespace

bool HoldWhileInactive() {
    // Before InitKit and after EndKit there is no window to wait for.
    if (kit.phase == KitPhase::Off) return true;
    // What was drawn before the hold began still reaches the window: the
    // player sees the last picture while the kit holds.
    if (kit.phase == KitPhase::Running && !kit.active && FrontScreenHasChanges())
        PresentToKitWindow();
    // Asleep until the window system reports something (focus, a restore,
    // an exposure, the close) or the joypad hot-plug check comes.
    while (kit.phase == KitPhase::Running && !kit.active) {
        SleepUntilEvent(kNoDeadline);
        PumpKitEvents();
    }
    return kit.phase == KitPhase::Running;
}

int PumpMessages() {
    if (kit.phase != KitPhase::Running) return -1;
    // SDL is pumped once per millisecond here; within a millisecond
    // GetPadState pumps as soon as input has arrived. A pass with nothing new
    // only checks the kit's own state.
    PumpKitEventsOnce(FreshMillis(kit.pumpSerial));
    if (!kit.active && !HoldWhileInactive()) return -1;
    if (kit.phase != KitPhase::Running) return -1;
    if (FrontScreenHasChanges()) PresentToKitWindow();
    return 0;
}

int GetPadState(int padType) {
    int bits = 0;
    if (KitActiveNow() || HoldWhileInactive()) {
        // SDL is pumped on a new millisecond, or within one as soon as the
        // window system's connection shows that input has arrived.
        if (kit.phase == KitPhase::Running) {
            uint64_t millis = FreshMillis(kit.padSerial);
            // A new millisecond pumps anyway; within one, only arrived input does.
            if (millis == kit.pumpedMillis && InputArrivedSinceTick()) kit.pumpedMillis = kNeverPumped;
            PumpKitEventsOnce(millis);
        }
        if ((padType & kKeyboardFlag) != 0 && ReadZKey()) bits |= kPadButton1;
        if ((padType & kJoypadNumberMask) == 1 && ReadFirstJoypadButton()) bits |= kPadButton1;
    }
    TallyPadRead(bits);
    return bits;
}
