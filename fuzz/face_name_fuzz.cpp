// Feeds arbitrary bytes to the face-name decoding as the FontName of the
// settings file. The strict UTF-8 test is checked against a decoder written
// the other way round (decode by bit arithmetic, then require the shortest
// form and a code point of Unicode's); a strict UTF-8 name must come out
// unchanged, and whatever comes out must be strict UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sdl/font/face_name.h"

namespace {

constexpr int kShiftJis = 128;

bool DecodesAsUnicode(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        auto lead = static_cast<unsigned char>(text[at]);
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        if (length == 0 || at + length > text.size()) return false;
        uint32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            auto next = static_cast<unsigned char>(text[at + i]);
            if ((next >> 6) != 0x2) return false;
            point = (point << 6) | (next & 0x3F);
        }
        int shortest = point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
        if (shortest != length || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        at += length;
    }
    return true;
}

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // A name from the settings file ends at its first zero byte.
    std::string face(reinterpret_cast<const char*>(data), size);
    face = face.c_str();
    Check(IsStrictUtf8(face) == DecodesAsUnicode(face));
    std::string name = FaceNameAsUtf8(face.c_str(), kShiftJis);
    if (DecodesAsUnicode(face)) Check(name == face);
    Check(DecodesAsUnicode(name));
    return 0;
}
