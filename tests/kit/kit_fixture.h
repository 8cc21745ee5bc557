// A started kit under SDL's dummy video driver, in a scratch directory of
// its own (for "Log.txt" and the instance lock), and ways to feed it events.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/kit.h"

namespace kit_test {

// A temporary directory that is the working directory and $XDG_RUNTIME_DIR
// while it lives.
class ScratchDir {
public:
    ScratchDir() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kit-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
        std::filesystem::current_path(path_);
        setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
    }
    ~ScratchDir() {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::string path_;
};

inline void UseDummyVideo() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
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
