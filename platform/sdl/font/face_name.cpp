// What both face matchers read from the font values: the face name as UTF-8
// and the weight.
#include "platform/sdl/font/face_name.h"

#include "platform/sdl/font/charset.h"
#include "platform/sdl/font/code_page.h"
#include "platform/sdl/font/face_match.h"

bool IsStrictUtf8(std::string_view text) {
    size_t at = 0;
    while (at < text.size()) {
        auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
        unsigned char lead = byte(at);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // The second byte's range depends on the lead: this is what rules out
        // overlong forms (E0, F0), surrogates (ED) and code points past
        // U+10FFFF (F4); every later byte is 80..BF.
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;  // a continuation byte, C0, C1 or F5..FF
        }
        if (text.size() - at < length || byte(at + 1) < low || byte(at + 1) > high) return false;
        for (size_t i = 2; i < length; ++i) {
            if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return false;
        }
        at += length;
    }
    return true;
}

int FontWeightOf(int thickness) {
    if (thickness <= 0) return 0;
    return thickness >= 10 ? 1000 : thickness * 100;
}

std::string FaceNameAsUtf8(const char* face, int characterSet) {
    std::string name(face);
    if (IsStrictUtf8(name)) return name;
    std::string utf8;
    if (ConvertToUtf8(name, CharsetInfoOf(characterSet).codePage, &utf8) && IsStrictUtf8(utf8)) return utf8;
    return std::string();
}
