// What both face matchers read from the font values: the face name as UTF-8
// and the weight.
#include "platform/sdl/font/charset.h"
#include "platform/sdl/font/code_page.h"
#include "platform/sdl/font/face_match.h"

int FontWeightOf(int thickness) {
    if (thickness <= 0) return 0;
    return thickness >= 10 ? 1000 : thickness * 100;
}

std::string FaceNameAsUtf8(const char* face, int characterSet) {
    std::string name(face);
    std::string utf8;
    if (ConvertToUtf8(name, kUtf8CodePage, &utf8)) return utf8;
    if (ConvertToUtf8(name, CharsetInfoOf(characterSet).codePage, &utf8)) return utf8;
    return std::string();
}
