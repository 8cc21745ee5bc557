// The rule for the counted key from X's events (see z_rule.h).
#include "platform/sdl/x11/z_rule.h"

namespace {

bool HasKeyboard(const ZRule& rule) { return rule.focused && !rule.grabbedAway; }

bool SetZ(ZRule& rule, bool down) {
    if (rule.down == down) return false;
    rule.down = down;
    return true;
}

// Focus events that move the focus to or from our window itself, not to a
// window inside it or to the pointer's window under a PointerRoot focus.
bool MovesOurFocus(const XFocusChangeEvent& focus) {
    return focus.detail != NotifyInferior && focus.detail != NotifyPointer;
}

bool ZInKeymap(const ZRule& rule, const XKeymapEvent& keymap) {
    unsigned code = rule.keycode;
    if (code >= 256) return false;
    return (static_cast<unsigned char>(keymap.key_vector[code / 8]) >> (code % 8) & 1) != 0;
}

bool ApplyKeymap(ZRule& rule, ZRule::Keymap use, const XKeymapEvent& keymap) {
    bool held = ZInKeymap(rule, keymap);
    switch (use) {
        case ZRule::Keymap::Snapshot:
            return SetZ(rule, held);
        case ZRule::Keymap::ReleaseOnly:
            return !held && SetZ(rule, false);
        case ZRule::Keymap::Ignored:
            break;
    }
    return false;
}

}  // namespace

void StartZRule(ZRule& rule, Window window, unsigned keycode, bool focused) {
    rule = ZRule{};
    rule.window = window;
    rule.keycode = keycode;
    rule.focused = focused;
}

bool ApplyZRule(ZRule& rule, const XEvent& event) {
    // Only the event right after a FocusIn may carry its keymap.
    ZRule::Keymap keymapUse = rule.nextKeymap;
    rule.nextKeymap = ZRule::Keymap::Ignored;
    switch (event.type) {
        case KeyPress:
        case KeyRelease:
            if (event.xkey.window != rule.window || event.xkey.keycode != rule.keycode) return false;
            if (!HasKeyboard(rule)) return false;
            // A KeyPress while down is auto-repeat (SDL asks X for
            // detectable auto-repeat): no change.
            return SetZ(rule, event.type == KeyPress);
        case FocusIn: {
            const XFocusChangeEvent& focus = event.xfocus;
            if (focus.window != rule.window) return false;
            if (focus.mode == NotifyUngrab) {
                rule.grabbedAway = false;
                rule.nextKeymap = ZRule::Keymap::ReleaseOnly;
            } else if (focus.mode == NotifyGrab) {
                // Our own grab: the keys stay ours.
            } else if (MovesOurFocus(focus)) {
                rule.focused = true;
                // The focus came during another client's grab: its keys go
                // there until the grab ends, and a Z held now may have been
                // pressed into the grab.
                rule.grabbedAway = focus.mode == NotifyWhileGrabbed;
                rule.nextKeymap =
                    rule.grabbedAway ? ZRule::Keymap::ReleaseOnly : ZRule::Keymap::Snapshot;
            }
            return false;
        }
        case FocusOut: {
            const XFocusChangeEvent& focus = event.xfocus;
            if (focus.window != rule.window) return false;
            if (focus.mode == NotifyGrab) {
                // Z stays as it was: a hold through the grab is one press.
                rule.grabbedAway = true;
                return false;
            }
            if (focus.mode != NotifyUngrab && MovesOurFocus(focus)) {
                rule.focused = false;
            }
            return false;
        }
        case KeymapNotify:
            return ApplyKeymap(rule, keymapUse, event.xkeymap);
        default:
            return false;
    }
}
