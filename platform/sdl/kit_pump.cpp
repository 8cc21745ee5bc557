// PumpMessages and the hold while the window is inactive or minimised.
#include "platform/kit.h"
#include "platform/sdl/screen/front_screen_present.h"
#include "platform/sdl/seams/clock.h"
#include "platform/sdl/kit_hold.h"
#include "platform/sdl/kit_session.h"
#include "platform/sdl/kit_sleep.h"

bool HoldWhileInactive() {
    // Before InitKit and after EndKit there is no window to wait for.
    if (kit.phase == KitPhase::Off) return true;
    // What was drawn before the hold began still reaches the window: the
    // player sees the last picture while the kit holds.
    if (kit.phase == KitPhase::Running && !kit.active && FrontScreenHasChanges())
        PresentFrontScreen(kit.window);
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
    if (FrontScreenHasChanges()) PresentFrontScreen(kit.window);
    return 0;
}
