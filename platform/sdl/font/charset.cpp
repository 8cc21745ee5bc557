/*
 * Looks up how text in a character set is split, decoded and matched to a face language.
 */
#include "platform/sdl/font/charset.h"

#include "platform/sdl/font/font_internal.h"

namespace {

// Shift-JIS must stay first, because the lookup falls back to row 0.
const CharsetInfo kCharsets[] = {
    {kShiftJisCharset, 932, "ja", true},
    {129, 949, "ko", false},     // Hangul
    {134, 936, "zh-cn", false},  // GB2312
    {136, 950, "zh-tw", false},  // Big5
};

}  // namespace

const CharsetInfo& CharsetInfoOf(int characterSet) {
    for (const CharsetInfo& row : kCharsets) {
        if (row.value == characterSet) return row;
    }
    return kCharsets[0];
}
