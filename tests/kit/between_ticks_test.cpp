// Under a real X server: a press that reaches the window between two of the
// kit's millisecond ticks is read within the same millisecond, on one of the
// passes that follow, not at the next tick. The passes' clock reading is held
// at one millisecond, as when the loop makes thousands of passes within it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>

#include "platform/kit.h"
#include "platform/sdl/input/pass_clock.h"
#include "platform/sdl/kit_session.h"
#include "tests/support/scratch_dir.h"

// Last: Xlib's macros (None, Bool, True) would break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using Clock = std::chrono::steady_clock;

// No window manager under Xvfb: the kit's window takes the keyboard itself.
bool FocusKitWindow() {
    SDL_RaiseWindow(kit.window);
    SDL_SetWindowInputFocus(kit.window);
    for (int i = 0; i < 200 && !KitActiveNow(); ++i) WaitMilliseconds(5);
    return KitActiveNow();
}

// One polling pass within the held millisecond.
int PassWithinTheMillisecond(uint64_t millis) {
    passReading.millis = millis;
    ++passReading.serial;
    return GetPadState(kPadKeyboardAndJoypad1) & kPadButton1;
}

TEST(BetweenTicks, APressIsReadBeforeTheNextMillisecond) {
    test_support::ScratchDir scratch;
    test_support::SetEnvironment("SDL_VIDEODRIVER", "x11");
    SetWindowTitle("between ticks");
    ASSERT_EQ(InitKit(), 0) << "expected the kit to start on the X server";
    ASSERT_TRUE(FocusKitWindow()) << "expected the window to get the keyboard";
    Display* player = XOpenDisplay(nullptr);
    ASSERT_NE(player, nullptr);
    KeyCode z = XKeysymToKeycode(player, XK_z);

    GetMillisecondCount(0);
    const uint64_t millis = passReading.millis;
    ASSERT_EQ(PassWithinTheMillisecond(millis), 0) << "expected Z released before the press";
    XTestFakeKeyEvent(player, z, True, 0);
    XSync(player, False);

    long passes = 0;
    bool read = false;
    const auto giveUp = Clock::now() + std::chrono::seconds(2);
    while (!read && Clock::now() < giveUp) {
        read = PassWithinTheMillisecond(millis) != 0;
        ++passes;
    }
    XTestFakeKeyEvent(player, z, False, 0);
    XSync(player, False);
    XCloseDisplay(player);
    EndKit();
    EXPECT_TRUE(read) << "expected the press read within its millisecond; not read after " << passes
                      << " passes in 2 s";
}

}  // namespace
