// The game kit: window, front screen, default font, input, clock and waits.
//
// Everything above platform/ talks to the machine through these free
// functions alone. Two implementations link against this header: the SDL kit
// in platform/sdl/ for the game, and the scripted kit in tests/fake/ for
// tests. Operations that can fail return 0 on success and -1 on failure.
// In platform/sdl/: kit_config.cpp records the configuration, kit_start.cpp
// starts and ends the kit, kit_pump.cpp and kit_events.cpp pump,
// kit_waits.cpp waits, kit_drawing.cpp draws, input/ reads the pad and the
// clock, font/ holds the default font.
#pragma once

// ---- Configuring: called before InitKit; the kit only records the values.

// The window's client area is width x height. colourBits and refreshRate are
// requests; the colour layout actually used follows the desktop.
int SetScreenMode(int width, int height, int colourBits, int refreshRate);
// Caption of the window (up to 255 characters); also names the lock that
// keeps a second copy of the program from starting.
int SetWindowTitle(const char* title);
// 1: an ordinary window on the desktop.
int ChangeWindowMode(int windowed);
// Number of the program's icon; the window shows it.
int SetWindowIcon(int iconId);

// ---- Life of the kit.

// Opens the window (shown, raised, fixed size) and makes the kit ready.
// -1, with no window left behind, when another copy runs or anything fails.
int InitKit();
// Handles pending window events and refreshes the window from the front
// screen. 0 while the program should go on; -1 once the window has been
// closed, and -1 for ever after. Holds (sleeping) while the window is
// inactive or minimised; never sleeps while it is active.
int PumpMessages();
// Returns after ms milliseconds, pumping between 1 ms sleeps; the last 4 ms
// are a busy wait. Never shortened, even when the window is closed.
int WaitMilliseconds(int ms);
// Waits until nothing is held, then until something is pressed. Returns
// nonzero on a press, 0 once the window has been closed.
int WaitForAnyInput();
// Closes the window and releases everything the kit holds.
int EndKit();

// ---- Drawing on the 640 x 480 front screen.

// Fills x1 <= x < x2, y1 <= y < y2 (corners in either order, clipped).
int FillBox(int x1, int y1, int x2, int y2, int colour, int fill);
// Draws Shift-JIS text in the default font, its line's top-left at (x, y).
int DrawTextAt(int x, int y, const char* text, int colour, int edgeColour);

// ---- The default font. Each setter stores its value and returns 0; -1 means
// the kit's own default.

int SetDefaultFontType(int renderingType);
int SetDefaultFontThickness(int thickness);
int SetDefaultFontFace(const char* faceName, int characterSet);
int SetDefaultFontSize(int size);

// ---- Input and clock.

// Joypad 1 together with the keyboard keys assigned to it.
constexpr int kPadKeyboardAndJoypad1 = 0x1001;
// Held while Z or the first joypad's first button is held.
constexpr int kPadButton1 = 0x10;

// The current held bits of the given pad; refreshed once per millisecond
// tick, and within a tick as soon as the window system signals new input. A
// press that began and ended since the previous refresh still reads as held
// once.
int GetPadState(int padType);
// Milliseconds, kept to 31 bits: goes from 2^31 - 1 back to 0.
int GetMillisecondCount(int unused);
