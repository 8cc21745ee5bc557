// The kit's default font: its values, the setters and text drawing.
#include "platform/kit.h"
#include "platform/sdl/default_font.h"

namespace {

struct FontValues {
    int type = 0;
    int size = 16;
    int thickness = 6;
    char face[128] = {};
    int characterSet = 128;
};

FontValues wanted;

}  // namespace

void StartDefaultFont() { wanted = FontValues{}; }

void EndDefaultFont() {}

int SetDefaultFontType(int renderingType) {
    wanted.type = renderingType == -1 ? 0 : renderingType;
    return 0;
}

int SetDefaultFontThickness(int thickness) {
    wanted.thickness = thickness == -1 ? 6 : thickness;
    return 0;
}

int SetDefaultFontFace(const char* faceName, int characterSet) {
    int i = 0;
    for (; faceName && faceName[i] && i < 127; ++i) wanted.face[i] = faceName[i];
    wanted.face[i] = '\0';
    wanted.characterSet = characterSet == -1 ? 128 : characterSet;
    return 0;
}

int SetDefaultFontSize(int size) {
    wanted.size = size == -1 ? 16 : size;
    return 0;
}

int DrawTextAt(int, int, const char*, int, int) { return 0; }
