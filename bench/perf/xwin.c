/*
 * Drives another program's window through Xlib and reads its pixels back, with a monotonic clock
 * for pacing. A caller opens the display first, finds a window, then focuses it, sends it keys and
 * compares pixel boxes allocated beforehand. X errors go to one static counter shared by all
 * calls, which the window search and a refused pixel read also clear.
 */
#define _GNU_SOURCE
#include "xwin.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

int64_t NowMicros(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}

void SleepUntilMicros(int64_t when) {
    /* 2500000 becomes 2 s and 500000000 ns. The time is absolute, so a sleep cut short by a signal
       restarts without drifting. */
    struct timespec ts = {(time_t)(when / 1000000), (long)(when % 1000000) * 1000};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, NULL) == EINTR) {
    }
}

static int x_errors;

static int CountXError(Display* dpy, XErrorEvent* ev) {
    (void)dpy;
    (void)ev;
    ++x_errors;
    return 0;
}

Display* OpenProbeDisplay(void) {
    Display* dpy = XOpenDisplay(NULL);
    if (dpy) XSetErrorHandler(CountXError);
    return dpy;
}

/* Xlib reports an error only once it reads it from the connection, so sync first to count those of
   requests still under way. */
int TakeXErrors(void) {
    int n = x_errors;
    x_errors = 0;
    return n;
}

/* WM_NAME may be typed STRING or UTF8_STRING; a plain caption has the same
 * bytes in both, so the bytes are compared whatever the type. */
static int HasName(Display* dpy, Window win, const char* name) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* value = NULL;
    /* The length 256 is in 32-bit units, so up to 1024 bytes are read. A window without the
       property still gives Success, but leaves value NULL. */
    if (XGetWindowProperty(dpy, win, XA_WM_NAME, 0, 256, False, AnyPropertyType, &type, &format, &count,
                           &after, &value) != Success ||
        !value)
        return 0;
    size_t len = strlen(name);
    int same = format == 8 && count == len && memcmp(value, name, len) == 0;
    XFree(value);
    return same;
}

Window FindWindowByName(Display* dpy, const char* name) {
    Window root_back, parent, *children = NULL, found = 0;
    unsigned n = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root_back, &parent, &children, &n)) return 0;
    /* XQueryTree lists children bottom to top, so counting down finds the topmost match. With n =
       3 it visits 2, 1, 0; with n = 0 nothing. */
    for (unsigned i = n; i-- > 0 && !found;) {
        XWindowAttributes attrs;
        if (!XGetWindowAttributes(dpy, children[i], &attrs) || attrs.map_state != IsViewable) continue;
        if (HasName(dpy, children[i], name)) found = children[i];
    }
    if (children) XFree(children);
    TakeXErrors(); /* a window may vanish while it is being looked at */
    return found;
}

void FocusWindow(Display* dpy, Window win) {
    XSetInputFocus(dpy, win, RevertToPointerRoot, CurrentTime);
    XSync(dpy, False);
}

void RequestClose(Display* dpy, Window win) {
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = win;
    ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = (long)XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    ev.xclient.data.l[1] = CurrentTime;
    /* With an empty event mask the server delivers the event to the client that created the
       window. */
    XSendEvent(dpy, win, False, NoEventMask, &ev);
    XSync(dpy, False);
}

int MakePixelBox(PixelBox* box, int x, int y, int width, int height) {
    box->x = x;
    box->y = y;
    box->width = width;
    box->height = height;
    box->pixels = calloc((size_t)width * (size_t)height, sizeof *box->pixels);
    return box->pixels ? 0 : -1;
}

void FreePixelBox(PixelBox* box) {
    free(box->pixels);
    box->pixels = NULL;
}

int ReadPixelBox(Display* dpy, Window win, PixelBox* box) {
    XImage* img =
        XGetImage(dpy, win, box->x, box->y, (unsigned)box->width, (unsigned)box->height, AllPlanes, ZPixmap);
    if (!img) {
        /* Drops the error of the refused read, so that it is not counted against a later step. */
        TakeXErrors();
        return -1;
    }
    uint32_t* out = box->pixels;
    if (img->bits_per_pixel == 32) {
        for (int row = 0; row < box->height; ++row) {
            /* Rows may be padded, so each starts at a multiple of bytes_per_line. The mask clears
               the unused top byte: 0xFF102030 becomes 0x102030. */
            const uint32_t* line = (const uint32_t*)(img->data + (size_t)row * (size_t)img->bytes_per_line);
            for (int col = 0; col < box->width; ++col) *out++ = line[col] & 0xFFFFFFu;
        }
    } else {
        for (int row = 0; row < box->height; ++row)
            for (int col = 0; col < box->width; ++col) *out++ = (uint32_t)XGetPixel(img, col, row);
    }
    XDestroyImage(img);
    return 0;
}

/* Both boxes must have the same width and height, as only a's size sets how many bytes are
   compared. */
int SamePixels(const PixelBox* a, const PixelBox* b) {
    return memcmp(a->pixels, b->pixels, (size_t)a->width * (size_t)a->height * sizeof *a->pixels) == 0;
}

int CountOtherThan(const PixelBox* box, uint32_t colour) {
    int n = 0;
    for (int i = 0; i < box->width * box->height; ++i) n += box->pixels[i] != colour;
    return n;
}

void SendKey(Display* dpy, unsigned keycode, int down) {
    /* The last argument is a delay in milliseconds; CurrentTime is 0, so the key acts at once. */
    XTestFakeKeyEvent(dpy, keycode, down ? True : False, CurrentTime);
    /* The server stamps the event when it handles it. A release stamped late
     * lands within 2 ms of the next press and reads as key repeat, so wait
     * until a release has been handled before the gap to the next press. */
    if (down)
        XFlush(dpy);
    else
        XSync(dpy, False);
}

/* Gives 0 when no key carries the keysym. */
unsigned KeycodeOf(Display* dpy, unsigned long keysym) { return XKeysymToKeycode(dpy, (KeySym)keysym); }
