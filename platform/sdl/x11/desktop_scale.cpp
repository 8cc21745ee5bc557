// The X11 desktop's scale from the X server and the environment.
#include "platform/sdl/seams/desktop_scale.h"
#include "platform/sdl/x11/scale_signals.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>

namespace {

// Property values are read up to this many 32-bit units: far beyond any
// desktop's resources or settings.
constexpr long kLongestProperty = 1 << 18;

// The property `name` of `window` as bytes (8-bit items of any type, or
// `type`), nullptr when there is none. Free with XFree.
unsigned char* ReadBytes(Display* display, Window window, const char* name, Atom type, size_t* length) {
    Atom property = XInternAtom(display, name, True);
    if (property == None) return nullptr;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, kLongestProperty, False, type, &actualType, &format,
                           &count, &left, &data) != Success ||
        data == nullptr) {
        return nullptr;
    }
    if (format != 8 || (type != AnyPropertyType && actualType != type)) {
        XFree(data);
        return nullptr;
    }
    *length = count;
    return data;
}

double ScaleFromRootResources(Display* display) {
    size_t length = 0;
    unsigned char* text =
        ReadBytes(display, DefaultRootWindow(display), "RESOURCE_MANAGER", XA_STRING, &length);
    if (text == nullptr) return 0;
    // Xlib ends every property it returns with a zero byte.
    double scale = ScaleFromResources(reinterpret_cast<const char*>(text));
    XFree(text);
    return scale;
}

// The settings daemon owns the selection _XSETTINGS_S<screen> and keeps its
// settings in a property of the owner's window.
double ScaleFromSettingsDaemon(Display* display, const char** setting) {
    char selectionName[32];
    snprintf(selectionName, sizeof selectionName, "_XSETTINGS_S%d", DefaultScreen(display));
    Atom selection = XInternAtom(display, selectionName, True);
    if (selection == None) return 0;
    Window owner = XGetSelectionOwner(display, selection);
    if (owner == None) return 0;
    Atom type = XInternAtom(display, "_XSETTINGS_SETTINGS", True);
    if (type == None) return 0;
    size_t length = 0;
    unsigned char* bytes = ReadBytes(display, owner, "_XSETTINGS_SETTINGS", type, &length);
    if (bytes == nullptr) return 0;
    double scale = ScaleFromXSettings(bytes, length, setting);
    XFree(bytes);
    return scale;
}

}  // namespace

double ReadDesktopScale(char* source, size_t sourceSize) {
    const char* override = getenv("SDL_VIDEO_X11_SCALING_FACTOR");
    double scale = ScaleFromVariable(override);
    if (scale != 0) {
        snprintf(source, sourceSize, "SDL_VIDEO_X11_SCALING_FACTOR=%s", override);
        return scale;
    }
    // A connection of its own for a moment: the window does not exist yet
    // when the scale decides its size.
    Display* display = XOpenDisplay(nullptr);
    if (display != nullptr) {
        scale = ScaleFromRootResources(display);
        if (scale != 0) snprintf(source, sourceSize, "Xft.dpi in the X resources");
        if (scale == 0) {
            const char* setting = "";
            scale = ScaleFromSettingsDaemon(display, &setting);
            if (scale != 0) snprintf(source, sourceSize, "%s in the XSETTINGS", setting);
        }
        XCloseDisplay(display);
        if (scale != 0) return scale;
    }
    const char* gdkScale = getenv("GDK_SCALE");
    scale = ScaleFromVariable(gdkScale);
    if (scale != 0) {
        snprintf(source, sourceSize, "GDK_SCALE=%s", gdkScale);
        return scale;
    }
    snprintf(source, sourceSize, "no desktop setting");
    return 1;
}
