// The kit's input state: GetPadState's replay of Z and what counts as held.
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/sdl/input/kit_input.h"
#include "tests/kit/kit_fixture.h"
#include "tests/support/thread_asleep.h"

namespace kit_test {
namespace {

using PadInput = StartedKit;

struct PadCase {
    const char* name;
    std::function<void()> push;
    std::vector<bool> reads;  // bit 0x10 at each read, a tick apart
};

TEST_F(PadInput, Button1FollowsZ) {
    const PadCase cases[] = {
        {"press and release between two reads is held once",
         [] { PushKey(SDL_SCANCODE_Z, true), PushKey(SDL_SCANCODE_Z, false); },
         {true, false}},
        {"a held Z reads held at every read", [] { PushKey(SDL_SCANCODE_Z, true); }, {true, true, true}},
        {"auto-repeat is no press", [] { PushKey(SDL_SCANCODE_Z, true, 1); }, {false}},
        {"auto-repeat after a release is no press",
         [] {
             PushKey(SDL_SCANCODE_Z, true), PushKey(SDL_SCANCODE_Z, false);
             PushKey(SDL_SCANCODE_Z, true, 1);
         },
         {true, false}},
        {"another key is not button 1", [] { PushKey(SDL_SCANCODE_X, true); }, {false}},
    };
    for (const PadCase& row : cases) {
        SCOPED_TRACE(row.name);
        ResetInputState();
        row.push();
        for (size_t i = 0; i < row.reads.size(); ++i) {
            NextTick();
            bool held = (GetPadState(kPadKeyboardAndJoypad1) & kPadButton1) != 0;
            EXPECT_EQ(held, row.reads[i])
                << "read " << i << ": expected " << row.reads[i] << ", got " << held;
        }
    }
}

// Z's changes between two reads, replayed one per read so that the run sees
// every rising edge, even when its loop was held up for a while.
struct ReplayCase {
    const char* name;
    bool heldBefore;            // Z held and read as held before the changes
    std::vector<bool> changes;  // Z down (true) or up, all within one pump
    std::vector<bool> reads;    // bit 0x10 at reads that follow without a pump
};

TEST_F(PadInput, ChangesBetweenReadsAreReplayedInOrder) {
    const ReplayCase cases[] = {
        {"release and a new press read released, then held", true, {false, true}, {false, true, true}},
        {"three quick presses read as three presses",
         false,
         {true, false, true, false, true, false},
         {true, false, true, false, true, false, false}},
        {"a release alone reads released", true, {false}, {false, false}},
    };
    for (const ReplayCase& row : cases) {
        SCOPED_TRACE(row.name);
        ResetInputState();
        if (row.heldBefore) {
            PushKey(SDL_SCANCODE_Z, true);
            NextTick();
            ASSERT_NE(GetPadState(kPadKeyboardAndJoypad1) & kPadButton1, 0) << "expected Z held";
        }
        for (bool down : row.changes) PushKey(SDL_SCANCODE_Z, down);
        NextTick();
        for (size_t i = 0; i < row.reads.size(); ++i) {
            bool held = (GetPadState(kPadKeyboardAndJoypad1) & kPadButton1) != 0;
            EXPECT_EQ(held, row.reads[i])
                << "read " << i << ": expected " << row.reads[i] << ", got " << held;
        }
    }
}

// On X11, Z's changes come from the server's own key events instead of SDL's.
TEST_F(PadInput, ZFromTheServerIgnoresSdlsZ) {
    TakeZFromWindowSystem(true);
    PushKey(SDL_SCANCODE_Z, true);
    NextTick();
    EXPECT_EQ(GetPadState(kPadKeyboardAndJoypad1) & kPadButton1, 0) << "expected SDL's Z not to count";
    NoteWindowSystemZ(false);
    NoteWindowSystemZ(true);
    NoteWindowSystemZ(true);  // a KeyPress while down: auto-repeat
    NoteWindowSystemZ(false);
    const bool reads[] = {true, false, false};
    for (bool expected : reads) {
        bool held = (GetPadState(kPadKeyboardAndJoypad1) & kPadButton1) != 0;
        EXPECT_EQ(held, expected) << "expected the server's press read once, got held=" << held;
    }
    TakeZFromWindowSystem(false);
}

TEST_F(PadInput, KeyboardReadOnlyWithItsFlag) {
    PushKey(SDL_SCANCODE_Z, true);
    NextTick();
    EXPECT_EQ(GetPadState(1) & kPadButton1, 0) << "expected joypad 1 alone not to see Z";
    EXPECT_NE(GetPadState(0x1000) & kPadButton1, 0) << "expected the keyboard alone to see Z";
}

TEST_F(PadInput, PressesWhileWaitingAreNotCounted) {
    PushKey(SDL_SCANCODE_Z, true), PushKey(SDL_SCANCODE_Z, false);
    WaitMilliseconds(5);
    NextTick();
    EXPECT_EQ(GetPadState(kPadKeyboardAndJoypad1) & kPadButton1, 0)
        << "expected a press made during a wait not to read as held afterwards";
}

using HeldInput = StartedKit;

struct HeldCase {
    const char* name;
    std::function<void()> push;
    bool held;
};

TEST_F(HeldInput, WhatCountsAsHeld) {
    const HeldCase cases[] = {
        {"nothing", [] {}, false},
        {"Escape", [] { PushKey(SDL_SCANCODE_ESCAPE, true); }, true},
        {"Z released", [] { PushKey(SDL_SCANCODE_Z, true), PushKey(SDL_SCANCODE_Z, false); }, false},
        {"auto-repeat alone", [] { PushKey(SDL_SCANCODE_A, true, 1); }, false},
        {"Caps Lock", [] { PushKey(SDL_SCANCODE_CAPSLOCK, true); }, false},
        {"Kana", [] { PushKey(SDL_SCANCODE_INTERNATIONAL2, true); }, false},
        {"Kanji", [] { PushKey(SDL_SCANCODE_LANG5, true); }, false},
        {"Caps Lock and Escape",
         [] { PushKey(SDL_SCANCODE_CAPSLOCK, true), PushKey(SDL_SCANCODE_ESCAPE, true); }, true},
        {"mouse inside", [] { PushMouseButton(320, 240, true); }, true},
        {"mouse at the top-left corner", [] { PushMouseButton(0, 0, true); }, true},
        {"mouse on the right and bottom edges", [] { PushMouseButton(640, 480, true); }, true},
        {"mouse right of the window", [] { PushMouseButton(641, 100, true); }, false},
        {"mouse below the window", [] { PushMouseButton(100, 481, true); }, false},
        {"mouse left of the window", [] { PushMouseButton(-1, 100, true); }, false},
        {"mouse pressed then pointer left",
         [] { PushMouseButton(10, 10, true), PushWindowEvent(SDL_WINDOWEVENT_LEAVE); }, false},
        {"mouse released", [] { PushMouseButton(10, 10, true), PushMouseButton(10, 10, false); }, false},
    };
    for (const HeldCase& row : cases) {
        SCOPED_TRACE(row.name);
        ResetInputState();
        row.push();
        ASSERT_EQ(PumpNextTick(), 0);
        EXPECT_EQ(AnyInputHeld(), row.held) << "expected held=" << row.held;
    }
}

// Events that one pump of WaitForAnyInput takes in together, as when the
// program was held up while the player pressed a key to start and went on
// to press Z.
struct WaitEndCase {
    const char* name;
    std::vector<std::pair<SDL_Scancode, bool>> keys;  // in the order they arrive
    std::vector<bool> reads;                          // bit 0x10 at the run's first reads
};

SDL_Event KeyEvent(SDL_Scancode code, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = code;
    return event;
}

TEST_F(HeldInput, PressesAfterTheInputThatEndsTheWaitCount) {
    const SDL_Scancode x = SDL_SCANCODE_X, z = SDL_SCANCODE_Z;
    const WaitEndCase cases[] = {
        {"Z pressed and released after X counts", {{x, true}, {z, true}, {z, false}}, {true, false, false}},
        {"two Z presses after X count twice",
         {{x, true}, {z, true}, {z, false}, {z, true}, {z, false}},
         {true, false, true, false}},
        {"X pressed and released, then Z: X ends the wait, Z counts",
         {{x, true}, {x, false}, {z, true}, {z, false}},
         {true, false}},
        {"Z that ends the wait, released before the first read, is no press",
         {{z, true}, {z, false}, {x, true}},
         {false}},
        {"Z that ends the wait, still held, is the first press", {{z, true}}, {true, true}},
    };
    for (const WaitEndCase& row : cases) {
        SCOPED_TRACE(row.name);
        ResetInputState();
        ASSERT_EQ(PumpNextTick(), 0);
        std::vector<SDL_Event> events;
        for (auto [code, down] : row.keys) events.push_back(KeyEvent(code, down));
        // Added at once, while the wait sleeps in its wait for a press: this
        // thread's first sleep in WaitForAnyInput, where nothing is held.
        const test_support::ThreadId waiter = test_support::CurrentThreadId();
        bool sentWhileAsleep = false;
        std::thread sender([&events, &sentWhileAsleep, waiter] {
            sentWhileAsleep = test_support::WaitUntilThreadSleeps(waiter);
            SDL_PeepEvents(events.data(), int(events.size()), SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        });
        int result = WaitForAnyInput();
        sender.join();
        ASSERT_TRUE(sentWhileAsleep) << "expected the wait to sleep before the input came";
        ASSERT_NE(result, 0) << "expected the wait to end on the input";
        for (size_t i = 0; i < row.reads.size(); ++i) {
            bool held = (GetPadState(kPadKeyboardAndJoypad1) & kPadButton1) != 0;
            EXPECT_EQ(held, row.reads[i])
                << "read " << i << ": expected " << row.reads[i] << ", got " << held;
        }
        // Everything released again for the next row.
        PushKey(x, false), PushKey(z, false);
        ASSERT_EQ(PumpNextTick(), 0);
    }
}

TEST_F(HeldInput, WaitForAnyInputEndsWithZeroOnceClosed) {
    PushQuit();
    EXPECT_EQ(WaitForAnyInput(), 0) << "expected 0 from a wait whose window was closed";
}

}  // namespace
}  // namespace kit_test
