/*
 * Turns a character into opacities on screen pixels and keeps the result in the font. GlyphFor
 * looks in the array for single bytes or the map for byte pairs; on a miss RenderGlyph converts
 * the character, loads and perhaps emboldens its outline, and hands the bitmap to ReduceBitmap.
 * The bitmap lives in the face's one glyph slot, so it must be reduced before the next load
 * replaces it.
 */
#include "platform/sdl/font/glyph_cache.h"

#include FT_OUTLINE_H

#include "platform/sdl/kit_log.h"

namespace {

constexpr int kRenderingTypeGrey = 2;

// Rounds down for negative a too, where plain division rounds towards zero: -1 / 4 must give block
// -1, or ink left of the pen would fall into block 0. b must be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A coverage level 0..64 as an opacity on the 0..255 scale.
uint8_t OpacityOfLevel(int level) { return static_cast<uint8_t>(level == 0 ? 0 : 4 * level - 1); }

// Sums the sub-pixels of the rendered bitmap into screen pixels. Blocks are
// aligned to the pen position and the cell's top, so offsets are those of
// the enlarged font divided by k.
void ReduceBitmap(const FT_GlyphSlot slot, int k, int ascent, bool grey, GlyphImage* glyph) {
    const FT_Bitmap& bitmap = slot->bitmap;
    int subWidth = static_cast<int>(bitmap.width);
    int subHeight = static_cast<int>(bitmap.rows);
    glyph->opacity.clear();
    glyph->width = glyph->height = 0;
    if (subWidth == 0 || subHeight == 0) return;
    int subLeft = slot->bitmap_left;
    // bitmap_top counts up from the baseline and rows count down from the cell's top; ink above
    // the cell gives a negative value.
    int subTop = ascent - slot->bitmap_top;
    glyph->left = FloorDiv(subLeft, k);
    glyph->top = FloorDiv(subTop, k);
    // The last sub-pixel's block decides the width: at k 4, sub-pixels 3 to 8 touch blocks 0 to 2,
    // so it is 3.
    glyph->width = FloorDiv(subLeft + subWidth - 1, k) + 1 - glyph->left;
    glyph->height = FloorDiv(subTop + subHeight - 1, k) + 1 - glyph->top;
    std::vector<int> levels(static_cast<size_t>(glyph->width) * glyph->height, 0);
    for (int row = 0; row < subHeight; ++row) {
        const unsigned char* bits = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        int* line = &levels[static_cast<size_t>(FloorDiv(subTop + row, k) - glyph->top) * glyph->width];
        for (int col = 0; col < subWidth; ++col) {
            int x = FloorDiv(subLeft + col, k) - glyph->left;
            if (grey) {
                // Assigned, not summed, since type 2 has k 1 and so one sub-pixel to a pixel; 255
                // becomes level 64.
                line[x] = (bits[col] * 64 + 127) / 255;
            } else if ((bits[col >> 3] >> (7 - (col & 7))) & 1) {
                // A fully inked block adds up to 64 at each k: 1 x 64, 16 x 4 or 64 x 1.
                line[x] += 64 / (k * k);
            }
        }
    }
    glyph->opacity.resize(levels.size());
    for (size_t i = 0; i < levels.size(); ++i) glyph->opacity[i] = OpacityOfLevel(levels[i]);
}

}  // namespace

bool RenderGlyph(BuiltFont* font, const unsigned char* bytes, int length, GlyphImage* glyph) {
    *glyph = GlyphImage{};
    uint32_t codePoint = CodePointOfCharacter(font->toUnicode, bytes, length);
    // Index 0 is the face's missing-glyph shape, so an unreadable character is still drawn as
    // that.
    FT_UInt index = codePoint != 0 ? FT_Get_Char_Index(font->face, codePoint) : 0;
    bool grey = font->values.type == kRenderingTypeGrey;
    FT_Int32 flags = FT_LOAD_NO_BITMAP | (grey ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    if (FT_Load_Glyph(font->face, index, flags) != 0) return false;
    FT_GlyphSlot slot = font->face->glyph;
    FT_Pos advance = slot->advance.x;
    if (font->emboldening != 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Strokes widen only sideways, and the advance grows by as much to keep the gaps between
        // letters.
        FT_Outline_EmboldenXY(&slot->outline, font->emboldening, 0);
        advance += font->emboldening;
    }
    if (FT_Render_Glyph(slot, grey ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return false;
    ReduceBitmap(slot, font->k, font->ascent, grey, glyph);
    // Rounds 26.6 to whole sub-pixels, then cuts to screen pixels: 2080 at k 4 gives 33, then 8.
    glyph->advance = static_cast<int>((advance + 32) >> 6) / font->k;
    return true;
}

const GlyphImage& GlyphFor(BuiltFont* font, const unsigned char* bytes, int length) {
    GlyphImage* glyph = nullptr;
    if (length == 1) {
        std::unique_ptr<GlyphImage>& slot = font->singleByte[bytes[0]];
        if (slot) return *slot;
        slot = std::make_unique<GlyphImage>();
        glyph = slot.get();
    } else {
        uint32_t code = static_cast<uint32_t>(bytes[0]) << 8 | bytes[1];
        auto found = font->doubleByte.find(code);
        if (found != font->doubleByte.end()) return found->second;
        // The map never moves its elements when it grows, so this pointer and references returned
        // earlier stay valid.
        glyph = &font->doubleByte[code];
    }
    // The empty glyph stays in the cache, so a failing character is logged once and not tried
    // again while it is kept.
    if (!RenderGlyph(font, bytes, length, glyph)) {
        int code = length == 2 ? bytes[0] << 8 | bytes[1] : bytes[0];
        KitLog("font: character %0*X cannot be rendered; it is left out", length * 2, code);
        *glyph = GlyphImage{};
    }
    return *glyph;
}
