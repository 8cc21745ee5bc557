// What changes the counted key (Z) when it comes from X's own events. This is
// the one place that says so; the events that SDL hands on arrive here in
// the order the server sent them.
//
//   1. A KeyPress or KeyRelease of Z's key to our window while the window
//      has the keyboard: the focus is ours (a FocusIn of mode Normal or
//      WhileGrabbed, not yet followed by a FocusOut) and no other client
//      grabs the keyboard.
//   2. The keymap that X sends right after a FocusIn of mode Normal that
//      gives our window the focus: Z held then reads as held, Z up reads as released. A key
//      already held when the window becomes active again reads as held; the
//      hold that was read before the focus left is the same press, no new one.
//   3. Losing the focus. When the focus goes to another window, none of Z's
//      events is ours until it comes back; the window is inactive and the
//      loop held meanwhile, and the keymap of rule 2 settles Z as the focus
//      returns: released if it is up then.
//   4. Another client's grab (Alt+Tab under most window managers) neither
//      releases nor presses Z. From its FocusOut of mode Grab until its
//      FocusIn of mode Ungrab, Z's events go to the grabbing client and Z
//      stays as it was: a hold that began in the game and lasts through the
//      grab, or through the focus moving during one, is the same press. The
//      keymap that X sends after a FocusIn of mode WhileGrabbed (the focus
//      comes to us during a grab) or Ungrab (the grab ends) may release Z,
//      never press it: a press made during the grab belonged to the
//      grabbing client.
//
// Nothing else. X also sends a keymap after every EnterNotify, the pointer
// crossing the window, focus or not: it changes nothing. Focus events of
// detail Inferior or Pointer are no change of the focus (SDL takes them so
// too), and FocusIn and FocusOut of mode Grab and Ungrab, which SDL ignores,
// are the grab of rule 4: the window stays active through it and the loop
// reads on.
#pragma once

#include <X11/Xlib.h>

struct ZRule {
    Window window = 0;     // ours
    unsigned keycode = 0;  // Z's place
    bool focused = false;
    bool grabbedAway = false;  // another client holds the keyboard
    // What the keymap that comes next may do: it must follow at once.
    enum class Keymap { Ignored, Snapshot, ReleaseOnly } nextKeymap = Keymap::Ignored;
    bool down = false;  // Z as the game reads it
};

// Starts the rule for our window and Z's keycode; focused tells whether the
// window has the focus now.
void StartZRule(ZRule& rule, Window window, unsigned keycode, bool focused);
// One event from the X server, in order; true when Z's state (`down`) changed.
bool ApplyZRule(ZRule& rule, const XEvent& event);
