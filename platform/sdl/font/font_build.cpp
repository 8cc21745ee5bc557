/*
 * Turns font values into a FreeType face sized so that its cell, less the leading, comes near the
 * wanted size. BuildFont opens the code-page reader first, since the characters a face should
 * cover are listed through it, then takes a face, measures it once or twice and sets the em
 * height. The built font's lengths are in sub-pixels, k to a screen pixel, except raise. An early
 * return destroys the half-made font, which releases what it already owns.
 */
#include "platform/sdl/font/font_build.h"

#include <algorithm>
#include <cmath>

#include FT_TRUETYPE_TABLES_H

#include "platform/sdl/font/charset.h"
#include "platform/sdl/font/face_coverage.h"
#include "platform/sdl/font/face_match.h"
#include "platform/sdl/font/face_pick.h"
#include "platform/sdl/kit_log.h"

namespace {

int ScaleToPixels(long fontUnits, int ppem, int unitsPerEm) {
    return static_cast<int>(std::lround(static_cast<double>(fontUnits) * ppem / unitsPerEm));
}

// Windows-style cell of the face in font units.
struct UnitCell {
    long ascent;
    long descent;
    long externalLeading;
};

UnitCell UnitCellOf(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    long hheaAscent = hhea ? hhea->Ascender : face->ascender;
    // Descender is negative below the baseline; negated, it adds to the ascent to give a height.
    long hheaDescent = hhea ? -hhea->Descender : -face->descender;
    long lineGap = hhea ? hhea->Line_Gap : 0;
    UnitCell cell{hheaAscent, hheaDescent, 0};
    // FreeType marks a missing OS/2 table with version 0xFFFF; hhea's figures then stand.
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        cell.ascent = os2->usWinAscent;
        cell.descent = os2->usWinDescent;
    }
    // Counts only the line gap that the Windows cell has not taken up: gap 90, hhea height 1000
    // and cell 1050 leave 40, while cell 1100 leaves 0.
    cell.externalLeading =
        std::max(0L, lineGap - ((cell.ascent + cell.descent) - (hheaAscent + hheaDescent)));
    return cell;
}

bool SetEmHeight(FT_Face face, int ppem, std::string* why) {
    FT_Error error = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem));
    if (error != 0) {
        *why = "the face cannot be scaled to " + std::to_string(ppem) + " pixels (FreeType error " +
               std::to_string(error) + ")";
        return false;
    }
    return true;
}

// Synthetic bold widens each stroke by a 24th of the em, at least one
// screen pixel (k sub-pixels), so that it shows at every size.
long EmboldeningOf(int ppem, int k) { return std::max(64L * k, static_cast<long>(ppem) * 64 / 24); }

}  // namespace

// The font types drawn by k x k supersampling.
constexpr int kTypeSupersampled4 = 0x12;
constexpr int kTypeSupersampled8 = 0x22;

int SupersamplingOf(int type) {
    if (type == kTypeSupersampled4) return 4;
    if (type == kTypeSupersampled8) return 8;
    return 1;
}

bool CellMetricsFor(FT_Face face, int h, CellMetrics* out) {
    int unitsPerEm = face->units_per_EM;
    if (!FT_IS_SCALABLE(face) || unitsPerEm == 0) return false;
    UnitCell cell = UnitCellOf(face);
    long cellUnits = cell.ascent + cell.descent;
    // The em stands in for an empty cell, which keeps the divisor positive and makes ppem equal to
    // h.
    if (cellUnits <= 0) cellUnits = unitsPerEm;
    CellMetrics m;
    // With 1000 units per em, ascent 1000, descent 200 and h 16, ppem is 13.3 rounded to 13, the
    // cell 13 + 3 = 16 and the leading 3.
    m.ppem = std::max(1, static_cast<int>(std::lround(static_cast<double>(unitsPerEm) * h / cellUnits)));
    m.ascent = ScaleToPixels(cell.ascent, m.ppem, unitsPerEm);
    m.descent = ScaleToPixels(cell.descent, m.ppem, unitsPerEm);
    m.cellHeight = m.ascent + m.descent;
    m.leading = (m.cellHeight - m.ppem) + ScaleToPixels(cell.externalLeading, m.ppem, unitsPerEm);
    *out = m;
    return true;
}

std::unique_ptr<BuiltFont> BuildFont(FT_Library library, const FontValues& values, std::string* why) {
    auto font = std::make_unique<BuiltFont>();
    font->values = values;
    font->k = SupersamplingOf(values.type);
    const CharsetInfo& charset = CharsetInfoOf(values.characterSet);
    font->toUnicode = OpenCodePageReader(charset.codePage);
    if (font->toUnicode == nullptr) {
        *why = "code page " + std::to_string(charset.codePage) + " cannot be read";
        return nullptr;
    }
    std::unique_ptr<OpenedFace> picked = PickFace(library, values, ScreenCharacters(font->toUnicode, charset), why);
    if (!picked) return nullptr;
    FaceChoice choice = picked->choice;
    font->file = choice.file;
    font->face = picked->face;
    // The font is now the face's one owner. Moving the vector keeps its buffer in place, so a face
    // opened from memory can go on reading it.
    picked->face = nullptr;
    font->faceData = std::move(picked->data);

    // The requested cell height, then, when the font has leading, a second
    // creation tall enough that the cell less its leading is the size.
    int h = values.size * font->k;
    CellMetrics first;
    if (!CellMetricsFor(font->face, h, &first)) {
        *why = choice.file + " has no scalable outlines";
        return nullptr;
    }
    CellMetrics used = first;
    // The bounds keep the divisor above zero. Cell 16 with leading 3 gives h2 = 16 / (1 - 3/16),
    // cut to 19; the 1000-unit face then gets ppem 16 and cell 19, which less 3 is 16.
    if (first.leading >= 1 && first.leading < first.cellHeight) {
        int h2 = static_cast<int>(h / (1.0 - static_cast<double>(first.leading) / first.cellHeight));
        CellMetricsFor(font->face, h2, &used);
    }
    if (!SetEmHeight(font->face, used.ppem, why)) {
        return nullptr;
    }
    font->ppem = used.ppem;
    font->ascent = used.ascent;
    font->cellHeight = used.cellHeight;
    // Half the added height, in whole screen pixels: (19 - 16) / 1 / 2 = 1.
    font->raise = (used.cellHeight - first.cellHeight) / font->k / 2;
    font->emboldening = choice.emboldenIt ? EmboldeningOf(used.ppem, font->k) : 0;

    KitLog("font: %s, %s (face %d), type %d, size %d, weight %d%s: em %d, cell %d, raise %d",
           font->face->family_name != nullptr ? font->face->family_name : "(no name)", font->file.c_str(),
           choice.index, values.type, values.size, FontWeightOf(values.thickness),
           font->emboldening ? " (synthetic bold)" : "", font->ppem, font->cellHeight, font->raise);
    return font;
}

// The body runs before the members are destroyed, so faceData still holds the face's bytes during
// FT_Done_Face. Either pointer may be null after a failed build.
BuiltFont::~BuiltFont() {
    if (face != nullptr) FT_Done_Face(face);
    CloseCodePageReader(toUnicode);
}
