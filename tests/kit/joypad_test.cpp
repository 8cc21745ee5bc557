// A virtual game controller as joypad 1: its A button is button 1.
#include "platform/sdl/input/kit_input.h"
#include "tests/kit/kit_fixture.h"

namespace kit_test {
namespace {

// Looks the index up by instance id because SDL_JoystickDetachVirtual takes a device index, and
// indices shift as devices come and go. An id that is no longer attached matches nothing, so
// TearDown may call this again after a test has detached the pad itself.
void Detach(SDL_JoystickID id) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
}

class Joypad1 : public StartedKit {
protected:
    void SetUp() override {
        StartedKit::SetUp();
        // Six axes, fifteen buttons and one hat; type_ decides whether SDL treats the device as a
        // game controller.
        device_ = SDL_JoystickAttachVirtual(type_, 6, 15, 1);
        ASSERT_GE(device_, 0) << SDL_GetError();
        id_ = SDL_JoystickGetDeviceInstanceID(device_);
        ASSERT_EQ(PumpNextTick(), 0);
        // SDL finds only opened joysticks by instance id, so a null here means that the pump above
        // did not make the kit open the device.
        joystick_ = SDL_JoystickFromInstanceID(id_);
        ASSERT_NE(joystick_, nullptr) << "expected the kit to open the joypad as it arrived";
    }
    void TearDown() override {
        // Detaching has to come before the base TearDown, which ends the kit.
        Detach(id_);
        StartedKit::TearDown();
    }
    // One read of the pad, a tick after the last. A read can use up a latched change, so two calls
    // in a row may differ and the number of calls matters.
    bool Button1() {
        NextTick();
        return (GetPadState(kPadKeyboardAndJoypad1) & kPadButton1) != 0;
    }
    void SetButton(int button, bool down) { SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0); }

    SDL_JoystickType type_ = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    int device_ = -1;
    SDL_JoystickID id_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

// A plain joystick that SDL does not know as a game controller: its raw
// button 0 is button 1.
class PlainJoystick : public Joypad1 {
protected:
    // Runs before SetUp, which passes type_ to SDL when it attaches the device.
    PlainJoystick() { type_ = SDL_JOYSTICK_TYPE_UNKNOWN; }
};

TEST_F(PlainJoystick, RawButtonZeroIsButton1) {
    ASSERT_FALSE(SDL_IsGameController(device_)) << "expected a joystick that is not a game controller";
    EXPECT_FALSE(Button1()) << "expected nothing held at first";
    SetButton(0, true);
    EXPECT_TRUE(Button1()) << "expected button 1 while raw button 0 is held";
    SetButton(0, false);
    EXPECT_FALSE(Button1()) << "expected button 1 clear once raw button 0 is released";
    SetButton(3, true);
    EXPECT_FALSE(Button1()) << "expected raw button 3 not to be button 1";
    EXPECT_TRUE(AnyInputHeld()) << "expected any button of a plain joystick to count as held";
}

TEST_F(Joypad1, RawButtonZeroIsButton1) {
    EXPECT_FALSE(Button1()) << "expected nothing held at first";
    SetButton(0, true);
    EXPECT_TRUE(Button1()) << "expected button 1 while A is held";
    EXPECT_TRUE(AnyInputHeld()) << "expected a held joypad button to count as held";
    SetButton(0, false);
    EXPECT_FALSE(Button1()) << "expected button 1 clear once A is released";
    SetButton(1, true);
    EXPECT_FALSE(Button1()) << "expected B not to be button 1";
    EXPECT_TRUE(AnyInputHeld()) << "expected any joypad button to count as held";
}

TEST_F(Joypad1, AxesCountBeyondTheDeadZone) {
    // Axes run from -32768 to 32767: 3000 is about 9% of the range, and -30000 below is about 92%
    // the other way.
    SDL_JoystickSetVirtualAxis(joystick_, 0, 3000);
    ASSERT_EQ(PumpNextTick(), 0);
    EXPECT_FALSE(AnyInputHeld()) << "expected a small deflection not to count";
    SDL_JoystickSetVirtualAxis(joystick_, 0, -30000);
    ASSERT_EQ(PumpNextTick(), 0);
    EXPECT_TRUE(AnyInputHeld()) << "expected a full deflection to count";
}

TEST_F(Joypad1, QuickPressIsLatchedAndALeavingPadReleases) {
    SetButton(0, true);
    // Makes SDL notice the press. Without this update the release would overwrite the virtual
    // button's state first, and no press would be seen.
    SDL_JoystickUpdate();
    SetButton(0, false);
    EXPECT_TRUE(Button1()) << "expected a press between two reads to read as held once";
    EXPECT_FALSE(Button1()) << "expected it read once only";
    SetButton(0, true);
    EXPECT_TRUE(Button1());
    // Released and pressed again between two reads: read released, then held.
    SetButton(0, false);
    // Again needed so that SDL sees the release before the new press replaces it.
    SDL_JoystickUpdate();
    SetButton(0, true);
    EXPECT_FALSE(Button1()) << "expected the release between two reads to read once";
    EXPECT_TRUE(Button1()) << "expected the new press to read held after it";
    Detach(id_);
    EXPECT_FALSE(Button1()) << "expected nothing held once joypad 1 has gone";
}

}  // namespace
}  // namespace kit_test
