// The rule for Z from X's events, fed with events as the server sends them.
// Each row is a sequence; the letters are the events, and after each one the
// state the game would read is compared.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/x11/z_rule.h"

namespace {

constexpr Window kOurs = 0x400001;
constexpr Window kOther = 0x600001;
constexpr unsigned kZ = 52;

XEvent Key(int type, Window window, unsigned keycode) {
    XEvent event{};
    event.xkey.type = type;
    event.xkey.window = window;
    event.xkey.keycode = keycode;
    return event;
}

XEvent Focus(int type, int mode, int detail) {
    XEvent event{};
    event.xfocus.type = type;
    event.xfocus.window = kOurs;
    event.xfocus.mode = mode;
    event.xfocus.detail = detail;
    return event;
}

XEvent Keymap(bool zHeld) {
    XEvent event{};
    event.xkeymap.type = KeymapNotify;
    if (zHeld) event.xkeymap.key_vector[kZ / 8] = char(1 << (kZ % 8));
    return event;
}

XEvent Enter() {
    XEvent event{};
    event.xcrossing.type = EnterNotify;
    event.xcrossing.window = kOurs;
    return event;
}

// D/U: Z pressed/released to our window; o: another key to our window;
// w: Z pressed to another window; I/O: focus in/out (Normal, Nonlinear);
// P: focus in of detail Pointer; W/V: focus in/out while another client
// grabs; G/g: another client's grab begins/ends (FocusOut Grab, FocusIn Ungrab);
// E: the pointer enters; K/k: a keymap with Z held/up.
XEvent EventFor(char letter) {
    switch (letter) {
        case 'D':
            return Key(KeyPress, kOurs, kZ);
        case 'U':
            return Key(KeyRelease, kOurs, kZ);
        case 'o':
            return Key(KeyPress, kOurs, kZ + 1);
        case 'w':
            return Key(KeyPress, kOther, kZ);
        case 'I':
            return Focus(FocusIn, NotifyNormal, NotifyNonlinear);
        case 'O':
            return Focus(FocusOut, NotifyNormal, NotifyNonlinear);
        case 'P':
            return Focus(FocusIn, NotifyNormal, NotifyPointer);
        case 'W':
            return Focus(FocusIn, NotifyWhileGrabbed, NotifyNonlinear);
        case 'V':
            return Focus(FocusOut, NotifyWhileGrabbed, NotifyNonlinear);
        case 'G':
            return Focus(FocusOut, NotifyGrab, NotifyNonlinear);
        case 'g':
            return Focus(FocusIn, NotifyUngrab, NotifyNonlinear);
        case 'E':
            return Enter();
        case 'K':
            return Keymap(true);
        default:
            return Keymap(false);
    }
}

struct Row {
    const char* name;
    bool focusedAtStart;
    const char* events;
    const char* states;  // 1 where Z reads held after that event
};

const Row kRows[] = {
    {"press and release with the focus", true, "DUDU", "1010"},
    {"auto-repeat is no change", true, "DDDU", "1110"},
    {"other keys and windows change nothing", true, "ow", "00"},
    {"no key events without the focus", false, "DU", "00"},
    {"a pointer crossing's keymap changes nothing", false, "EKEk", "0000"},
    {"with the focus too", true, "EK", "00"},
    {"the keymap after a FocusIn: held reads held", false, "IKU", "010"},
    {"only right after it", false, "IoK", "000"},
    {"focus left with Z held, released elsewhere", true, "DOIk", "1110"},
    {"Z held while the focus leaves and returns", true, "DOIKU", "11110"},
    {"no key events after the focus left", true, "ODU", "000"},
    {"a PointerRoot focus is not ours", false, "PKDU", "0000"},
    {"a grab keeps Z as it was and takes its events", true, "DGUD", "1111"},
    {"a hold through a grab is one press", true, "DGgKU", "11110"},
    {"a hold released during a grab: the ungrab keymap releases", true, "DGgk", "1110"},
    {"Alt+Tab with Z held: grab, ungrab, focus away and back", true, "DGgKOIKU", "11111110"},
    {"a hold through a grab with the focus bouncing", true, "DGVWKgKU", "11111110"},
    {"focus lost during a grab, back after it, Z still held", true, "DGVIKU", "111110"},
    {"a press made into a grab: the ungrab keymap never presses", true, "GwgKU", "00000"},
    {"nor the keymap as the focus bounces during the grab", true, "GwVWKgk", "0000000"},
    {"focus that comes during a grab: its keymap never presses, keys wait", false, "WKUgkDU", "0000010"},
    {"it may release", true, "DOWk", "1110"},
    {"keys are ours again after the ungrab", true, "GgkDU", "00010"},
};

TEST(ZRule, EveryRow) {
    for (const Row& row : kRows) {
        ZRule rule;
        StartZRule(rule, kOurs, kZ, row.focusedAtStart);
        std::string states;
        for (const char* event = row.events; *event != '\0'; ++event) {
            bool before = rule.down;
            bool changed = ApplyZRule(rule, EventFor(*event));
            EXPECT_EQ(changed, before != rule.down)
                << row.name << ": the change reported at event " << *event;
            states += rule.down ? '1' : '0';
        }
        EXPECT_EQ(states, row.states) << row.name << " (events " << row.events << ")";
    }
}

}  // namespace
