/*
 * Turns the registered texts into a list of distinct code points and tests a face's character map
 * against it. SetTextsToDraw has to run before ScreenCharacters, which otherwise returns an empty
 * list that any face passes. FirstMissingCharacter stops at the first gap, and DescribeCharacter
 * words it for a log line.
 */
#include "platform/sdl/font/face_coverage.h"

#include <algorithm>
#include <cstdio>

#include "platform/texts_to_draw.h"

namespace {

// Borrowed, not copied: the array and its strings must outlive every later ScreenCharacters call.
const char* const* textsToDraw = nullptr;
int textsToDrawCount = 0;

// The range of c decides the length, one to four bytes: U+30B8 takes three, E3 82 B8.
void AppendUtf8(uint32_t c, std::string* out) {
    if (c < 0x80) {
        *out += char(c);
    } else if (c < 0x800) {
        *out += char(0xC0 | c >> 6);
        *out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out += char(0xE0 | c >> 12);
        *out += char(0x80 | (c >> 6 & 0x3F));
        *out += char(0x80 | (c & 0x3F));
    } else {
        *out += char(0xF0 | c >> 18);
        *out += char(0x80 | (c >> 12 & 0x3F));
        *out += char(0x80 | (c >> 6 & 0x3F));
        *out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

void SetTextsToDraw(const char* const* texts, int count) {
    textsToDraw = texts;
    textsToDrawCount = texts != nullptr && count > 0 ? count : 0;
}

std::vector<uint32_t> ScreenCharacters(CodePageReader* reader, const CharsetInfo& charset) {
    std::vector<uint32_t> characters;
    for (int i = 0; i < textsToDrawCount; ++i) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(textsToDraw[i]);
        if (bytes == nullptr) continue;
        while (*bytes != 0) {
            int length = CharacterLength(bytes, charset);
            uint32_t c = CodePointOfCharacter(reader, bytes, length);
            bytes += length;
            // The bytes were already stepped over, so skipping an unreadable character cannot
            // stall the loop.
            if (c == 0) continue;
            if (std::find(characters.begin(), characters.end(), c) == characters.end())
                characters.push_back(c);
        }
    }
    return characters;
}

uint32_t FirstMissingCharacter(FT_Face face, const std::vector<uint32_t>& needed) {
    bool unicodeMap = face->charmap != nullptr && face->charmap->encoding == FT_ENCODING_UNICODE;
    for (uint32_t c : needed) {
        // Without a Unicode map a lookup by code point means nothing, so the first needed
        // character counts as missing.
        if (!unicodeMap || FT_Get_Char_Index(face, c) == 0) return c;
    }
    return 0;
}

std::string DescribeCharacter(uint32_t codePoint) {
    char number[16];
    std::snprintf(number, sizeof number, "U+%04X", unsigned(codePoint));
    std::string text = number;
    text += " (";
    AppendUtf8(codePoint, &text);
    text += ")";
    return text;
}
