// Shift-JIS text laid over the front screen in the default font.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/sdl/font/default_font.h"
#include "platform/sdl/font/charset.h"
#include "platform/sdl/font/font_internal.h"
#include "platform/sdl/font/glyph_cache.h"
#include "platform/sdl/screen/front_screen.h"

namespace {

struct Box {
    int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
};

// below + (text - below) x a / 255 in each of red, green and blue.
uint32_t Blend(uint32_t below, uint32_t text, int a) {
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int b = static_cast<int>(below >> shift & 0xFF);
        int t = static_cast<int>(text >> shift & 0xFF);
        result |= static_cast<uint32_t>(b + (t - b) * a / 255) << shift;
    }
    return result;
}

void Touch(Box* touched, int x, int y) {
    touched->x1 = std::min(touched->x1, x);
    touched->y1 = std::min(touched->y1, y);
    touched->x2 = std::max(touched->x2, x + 1);
    touched->y2 = std::max(touched->y2, y + 1);
}

// Lays one glyph with its top-left at (gx, gy), clipped to the screen; only
// the pixels under the glyph's ink change. Only pixels that take a new value
// count as touched: text drawn again where it stands already (the start
// screen's labels over a result) leaves nothing for the next present.
void LayGlyph(const GlyphImage& glyph, long long gx, long long gy, uint32_t colour, Box* touched) {
    long long x1 = std::max(0LL, gx), x2 = std::min<long long>(kScreenWidth, gx + glyph.width);
    long long y1 = std::max(0LL, gy), y2 = std::min<long long>(kScreenHeight, gy + glyph.height);
    if (x1 >= x2 || y1 >= y2) return;
    uint32_t* screen = FrontScreenPixels();
    for (long long y = y1; y < y2; ++y) {
        const uint8_t* opacity = &glyph.opacity[static_cast<size_t>((y - gy) * glyph.width + (x1 - gx))];
        uint32_t* pixel = screen + y * kScreenWidth + x1;
        for (long long x = x1; x < x2; ++x, ++opacity, ++pixel) {
            if (*opacity == 0) continue;
            uint32_t now = *opacity == 255 ? colour : Blend(*pixel, colour, *opacity);
            if (now == *pixel) continue;
            *pixel = now;
            Touch(touched, static_cast<int>(x), static_cast<int>(y));
        }
    }
}

}  // namespace

int DrawDefaultFontText(int x, int y, const char* text, int colour) {
    if (text == nullptr) return -1;
    BuiltFont* font = CurrentDefaultFont();
    if (font == nullptr) return -1;
    uint32_t rgb = DecodeColourNumber(colour) & 0xFFFFFF;
    const CharsetInfo& charset = CharsetInfoOf(font->values.characterSet);
    long long penX = x;
    long long cellTop = static_cast<long long>(y) - font->raise;
    Box touched;
    for (auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0;) {
        int length = CharacterLength(p, charset);
        const GlyphImage& glyph = GlyphFor(font, p, length);
        LayGlyph(glyph, penX + glyph.left, cellTop + glyph.top, rgb, &touched);
        penX += glyph.advance;
        p += length;
    }
    if (touched.x1 < touched.x2) MarkFrontScreenChanged(touched.x1, touched.y1, touched.x2, touched.y2);
    return 0;
}
