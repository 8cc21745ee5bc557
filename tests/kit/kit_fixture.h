// A started kit under SDL's dummy video driver, in a scratch directory of
// its own (for "Log.txt" and the instance lock), and ways to feed it events.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/kit.h"
#include "tests/support/scratch_dir.h"

namespace kit_test {

using test_support::ScratchDir;

inline void UseDummyVideo() {
    test_support::SetEnvironment("SDL_VIDEODRIVER", "dummy");
    // Nothing has the focus under the dummy driver; joypads must still report.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SetWindowTitle("kit test");
}

// Lets the kit's millisecond move on, so that its next call pumps SDL.
inline void NextTick() { SDL_Delay(2); }

inline void PushKey(SDL_Scancode code, bool down, int repeat = 0, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = Uint8(repeat);
    event.key.keysym.scancode = code;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

inline void PushMouseButton(int x, int y, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

inline void PushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
}

inline void PushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

// Lets the kit take in everything pushed so far.
inline int PumpNextTick() {
    NextTick();
    return PumpMessages();
}

class StartedKit : public ::testing::Test {
protected:
    void SetUp() override {
        UseDummyVideo();
        ASSERT_EQ(InitKit(), 0) << "expected the kit to start under the dummy driver";
    }
    void TearDown() override { EndKit(); }

    ScratchDir scratch_;
};

}  // namespace kit_test
