/* Reading a program's window back from the X server, and driving it.
 *
 * Shared by the probe client: find a top-level window by its caption, give it
 * the keyboard focus (there is no window manager under Xvfb), read a box of
 * its pixels, press keys through XTest and ask the window to close. */
#ifndef MASHMETER_BENCH_XWIN_H
#define MASHMETER_BENCH_XWIN_H

#include <X11/Xlib.h>
#include <stdint.h>

/* Monotonic time in microseconds. */
int64_t NowMicros(void);
/* Sleeps until the monotonic clock reaches the given microsecond time. */
void SleepUntilMicros(int64_t when);

/* Opens the display named by $DISPLAY and installs an error handler that
 * records X errors instead of ending the process. NULL on failure. */
Display* OpenProbeDisplay(void);
/* Counts X errors seen since the previous call, and clears the count. */
int TakeXErrors(void);

/* The viewable top-level window whose WM_NAME is exactly name, or 0. */
Window FindWindowByName(Display* dpy, const char* name);
/* Gives the window the keyboard focus and waits until the server did it. */
void FocusWindow(Display* dpy, Window win);
/* Asks the window to close, the way a window manager's close box does. */
void RequestClose(Display* dpy, Window win);

/* A box of a window's pixels, as 0xRRGGBB values row by row. */
typedef struct {
    int x, y, width, height;
    uint32_t* pixels;
} PixelBox;

/* Allocates a box; returns 0, or -1 when out of memory. */
int MakePixelBox(PixelBox* box, int x, int y, int width, int height);
void FreePixelBox(PixelBox* box);
/* Reads the box from the window: 0, or -1 when the server refused (window
 * gone or unmapped). */
int ReadPixelBox(Display* dpy, Window win, PixelBox* box);
/* 1 when the two boxes hold the same pixels. */
int SamePixels(const PixelBox* a, const PixelBox* b);
/* Number of pixels of the box that are not the given colour. */
int CountOtherThan(const PixelBox* box, uint32_t colour);

/* Presses (down = 1) or releases (down = 0) the key with the given keycode.
 * A press is flushed to the server; a release is waited for until the server
 * has handled it. */
void SendKey(Display* dpy, unsigned keycode, int down);
/* Keycode of a keysym such as XK_z. */
unsigned KeycodeOf(Display* dpy, unsigned long keysym);

#endif
