// Building the default font: choosing its face and sizing it as the text
// was laid out for, by Windows-style cell metrics.
#pragma once

#include <memory>
#include <string>

#include "platform/sdl/font/font_internal.h"

// Cell metrics of a face when it is asked for by cell height: the em height
// chosen for that cell, Windows-style ascent and descent (OS/2 usWinAscent
// and usWinDescent, hhea when both are 0), and internal plus external leading.
struct CellMetrics {
    int ppem = 0;
    int ascent = 0;
    int descent = 0;
    int cellHeight = 0;  // ascent + descent
    int leading = 0;     // (cellHeight - ppem) + external leading
};

// Metrics of the face asked for at cell height h (h >= 1); false when the
// face has no scalable outlines.
bool CellMetricsFor(FT_Face face, int h, CellMetrics* out);

// Builds a font for the values: face, size by the cell-height rule, raise,
// emboldening and the character set's converter. nullptr, with the reason in
// *why, when it cannot be made.
std::unique_ptr<BuiltFont> BuildFont(FT_Library library, const FontValues& values, std::string* why);
