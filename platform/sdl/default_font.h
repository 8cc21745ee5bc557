// The kit's default font: its seven values, its build and its glyph cache.
// The font module also implements DrawTextAt and the four setters of kit.h.
#pragma once

// Sets the start values; called by InitKit after the front screen exists.
void StartDefaultFont();
// Releases the font and its glyphs; called by EndKit.
void EndDefaultFont();
