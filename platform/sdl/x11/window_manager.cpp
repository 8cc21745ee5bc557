// The window manager on X11, through Xlib: its hints
// (EWMH) and bringing a running copy's window to the front.
#include "platform/sdl/seams/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The window property `name` as a list of `format`-bit items; nullptr when
// the window has no such property. Free with XFree.
unsigned char* ReadProperty(Display* display, Window window, const char* name, Atom type,
                            unsigned long* count) {
    Atom actualType;
    int actualFormat;
    unsigned long left;
    unsigned char* data = nullptr;
    *count = 0;
    Atom property = XInternAtom(display, name, False);
    if (XGetWindowProperty(display, window, property, 0, 1 << 16, False, type, &actualType, &actualFormat,
                           count, &left, &data) != Success) {
        return nullptr;
    }
    if (data != nullptr && *count == 0) {
        XFree(data);
        return nullptr;
    }
    return data;
}

// A window manager that follows EWMH names its check window on the root.
bool WindowManagerSupports(Display* display, const char* hint) {
    Window root = DefaultRootWindow(display);
    unsigned long count;
    unsigned char* check = ReadProperty(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &count);
    if (check == nullptr) return false;
    XFree(check);
    unsigned char* supported = ReadProperty(display, root, "_NET_SUPPORTED", XA_ATOM, &count);
    if (supported == nullptr) return false;
    Atom wanted = XInternAtom(display, hint, False);
    bool found = false;
    for (unsigned long i = 0; i < count; ++i)
        found = found || reinterpret_cast<Atom*>(supported)[i] == wanted;
    XFree(supported);
    return found;
}

bool HasTitle(Display* display, Window window, const char* title) {
    unsigned long count;
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    unsigned char* name = ReadProperty(display, window, "_NET_WM_NAME", utf8, &count);
    if (name == nullptr) name = ReadProperty(display, window, "WM_NAME", XA_STRING, &count);
    if (name == nullptr) return false;
    bool same = strlen(title) == count && memcmp(name, title, count) == 0;
    XFree(name);
    return same;
}

// The window manager's list of managed windows, or else the top two levels
// of the window tree (a bare X server has no list).
Window FindTitled(Display* display, const char* title) {
    Window root = DefaultRootWindow(display);
    unsigned long count;
    unsigned char* list = ReadProperty(display, root, "_NET_CLIENT_LIST", XA_WINDOW, &count);
    Window found = 0;
    if (list != nullptr) {
        for (unsigned long i = 0; i < count && found == 0; ++i) {
            Window window = reinterpret_cast<Window*>(list)[i];
            if (HasTitle(display, window, title)) found = window;
        }
        XFree(list);
        return found;
    }
    Window unusedRoot, unusedParent, *children = nullptr;
    unsigned int childCount = 0;
    if (XQueryTree(display, root, &unusedRoot, &unusedParent, &children, &childCount) == 0) return 0;
    for (unsigned int i = 0; i < childCount && found == 0; ++i) {
        if (HasTitle(display, children[i], title)) found = children[i];
    }
    if (children != nullptr) XFree(children);
    return found;
}

// A window that vanishes while it is being looked at is no reason to stop.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool WindowManagerReportsFrames(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    return WindowManagerSupports(info.info.x11.display, "_NET_FRAME_EXTENTS");
}

void RaiseRunningCopy(const char* title, char* what, size_t whatSize) {
    const char* name = getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0') {
        // A Wayland compositor lets a program activate only its own
        // windows, with a token that would have to be handed to the
        // running copy.
        snprintf(what, whatSize, "no X display: the running copy's window cannot be brought to the front");
        return;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        snprintf(what, whatSize, "the X display %s cannot be reached", name);
        return;
    }
    XErrorHandler previous = XSetErrorHandler(IgnoreErrors);
    Window window = FindTitled(display, title);
    if (window == 0) {
        snprintf(what, whatSize, "no window of the running copy on this X display");
    } else if (WindowManagerSupports(display, "_NET_ACTIVE_WINDOW")) {
        // Starting the program again is the player's own request, as a
        // click in a pager is: source indication 2, so that the window
        // manager's focus-stealing rules let it through.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureNotifyMask | SubstructureRedirectMask, &event);
        snprintf(what, whatSize, "the window manager was asked to bring window 0x%lx to the front",
                 (unsigned long)window);
    } else {
        // Without a window manager the window is raised and focused directly.
        XMapRaised(display, window);
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        snprintf(what, whatSize, "window 0x%lx was raised and given the focus", (unsigned long)window);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
}
