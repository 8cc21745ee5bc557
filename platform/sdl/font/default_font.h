// The kit's default font: its seven values, its build and its glyph cache
// (default_font.cpp), and text laid over the front screen (text_draw.cpp).
// The font module also implements the four setters of kit.h.
#pragma once

// Sets the start values; called by InitKit after the front screen exists.
void StartDefaultFont();
// Releases the font and its glyphs; called by EndKit.
void EndDefaultFont();
// Lays text (Shift-JIS bytes) over the front screen in the default font,
// the top of its cell at y: 0, or -1 without text or a font.
int DrawDefaultFontText(int x, int y, const char* text, int colour);
