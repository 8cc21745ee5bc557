// Colour numbers, read in the layout of the desktop's pixels.
#include "platform/sdl/screen/front_screen.h"

namespace {

int colourLayoutBits = 32;

// A field of `width` bits widened to 0..255, the fraction dropped.
uint32_t Widen(uint32_t field, int width) {
    uint32_t top = (1u << width) - 1;
    return field * 255u / top;
}

}  // namespace

void SetColourLayout(int bitsPerPixel) { colourLayoutBits = bitsPerPixel == 16 ? 16 : 32; }

uint32_t DecodeColourNumber(int colour) {
    uint32_t bits = uint32_t(colour);
    if (colourLayoutBits == 32) return bits & 0x00FFFFFFu;
    uint32_t red = Widen((bits >> 11) & 0x1Fu, 5);
    uint32_t green = Widen((bits >> 5) & 0x3Fu, 6);
    uint32_t blue = Widen(bits & 0x1Fu, 5);
    return (red << 16) | (green << 8) | blue;
}
