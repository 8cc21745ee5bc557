// Inside the default font: its values, a built font with its glyph cache,
// and the hooks that tests and benchmarks read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/sdl/font/code_page.h"

// The seven values that decide the default font.
constexpr int kShiftJisCharset = 128;
constexpr int kFaceNameBytes = 127;
constexpr int kDefaultFontType = 0;
constexpr int kDefaultFontSize = 16;
constexpr int kDefaultFontThickness = 6;
// Sizes beyond this are drawn at this size: larger glyphs would not fit on
// the screen twice over, and their supersampled bitmaps would take gigabytes.
constexpr int kMaxFontSize = 1024;

struct FontValues {
    int type = kDefaultFontType;
    int size = kDefaultFontSize;
    int thickness = kDefaultFontThickness;
    char face[kFaceNameBytes + 1] = {};
    int characterSet = kShiftJisCharset;
    int edgeSize = 1;
    bool italic = false;
};

bool SameFontValues(const FontValues& a, const FontValues& b);

// Supersampling factor of a rendering type: 4 for 0x12, 8 for 0x22, else 1.
int SupersamplingOf(int type);

// One rendered character: opacities 0..255 on screen pixels, placed relative
// to the pen position (x) and the top of the raised cell (y).
struct GlyphImage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int advance = 0;
    std::vector<uint8_t> opacity;  // width * height, row after row
};

// A font made from its values; its destructor (font_build.cpp) releases the
// face and the code-page reader.
struct BuiltFont {
    BuiltFont() = default;
    BuiltFont(const BuiltFont&) = delete;
    BuiltFont& operator=(const BuiltFont&) = delete;
    ~BuiltFont();

    FontValues values;
    FT_Face face = nullptr;
    CodePageReader* toUnicode = nullptr;
    std::string file;
    int k = 1;             // supersampling factor
    int ppem = 0;          // em height of the (enlarged) font, sub-pixels
    int ascent = 0;        // Windows-style ascent, sub-pixels
    int cellHeight = 0;    // Windows-style cell height, sub-pixels
    int raise = 0;         // pixels every text is drawn above its y
    long emboldening = 0;  // synthetic bold, 26.6 sub-pixels; 0 for none
    std::unique_ptr<GlyphImage> singleByte[256];
    std::unordered_map<uint32_t, GlyphImage> doubleByte;
    std::vector<unsigned char> faceData;  // the face's bytes when it came from memory
};

// The current default font, built or rebuilt when the wanted values differ
// from its own; nullptr when the font cannot be made (retried next call).
BuiltFont* CurrentDefaultFont();

// ---- Hooks for tests and benchmarks.

// How many times a font has been built (counting failed attempts) since
// StartDefaultFont.
int DefaultFontBuildCount();
// The current font, without building; nullptr when there is none.
const BuiltFont* PeekDefaultFont();
// Drops every rendered glyph of the current font, keeping the font.
void ForgetRenderedGlyphs();
