// The rendered glyphs of a font, made on first use and kept with the font.
#pragma once

#include "platform/sdl/font/font_internal.h"

// The glyph of the character in bytes[0..length) (length 1 or 2), rendered
// on first use. A character that cannot be rendered gives an empty glyph.
const GlyphImage& GlyphFor(BuiltFont* font, const unsigned char* bytes, int length);

// Renders one character into *glyph as opacities on screen pixels: bi-level
// for type 0, 65 grey levels for type 2, k x k blocks of a bi-level glyph at
// k x the size for the supersampled types. False when FreeType fails.
bool RenderGlyph(BuiltFont* font, const unsigned char* bytes, int length, GlyphImage* glyph);
