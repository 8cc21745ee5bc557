// FillBox and DrawTextAt: drawing on the front screen waits while the window
// is inactive; once it has been closed the image is still drawn on, and
// nobody sees it.
#include "platform/kit.h"
#include "platform/sdl/font/default_font.h"
#include "platform/sdl/kit_pump.h"
#include "platform/sdl/screen/front_screen.h"

int FillBox(int x1, int y1, int x2, int y2, int colour, int fill) {
    HoldWhileInactive();
    FillFrontScreenBox(x1, y1, x2, y2, colour, fill);
    return 0;
}

int DrawTextAt(int x, int y, const char* text, int colour, int /*edgeColour: no edge in the types used*/) {
    if (!HoldWhileInactive()) return -1;
    return DrawDefaultFontText(x, y, text, colour);
}
