// The kit's default font: its seven values, the four setters, and the
// rebuild that follows a change of any value.
#include "platform/sdl/font/default_font.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/kit.h"
#include "platform/sdl/font/face_match.h"
#include "platform/sdl/font/font_build.h"
#include "platform/sdl/font/font_internal.h"
#include "platform/sdl/kit_log.h"

namespace {

FontValues wanted;
std::unique_ptr<BuiltFont> current;
FT_Library library = nullptr;
bool started = false;
int buildCount = 0;
// The values whose failure was last logged, so that a font that cannot be
// made logs once, not on every draw that retries it.
bool failureLogged = false;
FontValues failedValues;

void BuildWantedFont() {
    current.reset();
    ++buildCount;
    std::string why;
    if (library == nullptr && FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        why = "FreeType could not start";
    } else {
        current = BuildFont(library, wanted, &why);
    }
    if (current) {
        failureLogged = false;
    } else if (!failureLogged || !SameFontValues(failedValues, wanted)) {
        KitLog("font: cannot be made (%s); text is not drawn until it can be", why.c_str());
        failureLogged = true;
        failedValues = wanted;
    }
}

void RebuildIfChanged() {
    if (!started) return;  // InitKit builds from the start values
    if (current && SameFontValues(current->values, wanted)) return;
    BuildWantedFont();
}

// Size 0 takes the default height; a size below -1 its magnitude; sizes
// are capped at kMaxFontSize.
int SizeOf(int size) {
    if (size == -1 || size == 0) return kDefaultFontSize;
    long long magnitude = size < 0 ? -static_cast<long long>(size) : size;
    return static_cast<int>(std::min<long long>(magnitude, kMaxFontSize));
}

}  // namespace

bool SameFontValues(const FontValues& a, const FontValues& b) {
    return a.type == b.type && a.size == b.size && a.thickness == b.thickness &&
           std::strcmp(a.face, b.face) == 0 && a.characterSet == b.characterSet && a.edgeSize == b.edgeSize &&
           a.italic == b.italic;
}

void StartDefaultFont() {
    wanted = FontValues{};
    failureLogged = false;
    buildCount = 0;
    started = true;
    BuildWantedFont();
}

void EndDefaultFont() {
    current.reset();
    if (library != nullptr) FT_Done_FreeType(library);
    library = nullptr;
    EndFaceMatching();
    started = false;
}

BuiltFont* CurrentDefaultFont() {
    RebuildIfChanged();
    return current.get();
}

int SetDefaultFontType(int renderingType) {
    wanted.type = renderingType == -1 ? kDefaultFontType : renderingType;
    RebuildIfChanged();
    return 0;
}

int SetDefaultFontThickness(int thickness) {
    wanted.thickness = thickness == -1 ? kDefaultFontThickness : thickness;
    RebuildIfChanged();
    return 0;
}

// A name longer than the field holds is cut to its first kFaceNameBytes bytes.
int SetDefaultFontFace(const char* faceName, int characterSet) {
    size_t length = faceName == nullptr ? 0 : strnlen(faceName, kFaceNameBytes);
    std::memcpy(wanted.face, faceName == nullptr ? "" : faceName, length);
    wanted.face[length] = '\0';
    wanted.characterSet = characterSet == -1 ? kShiftJisCharset : characterSet;
    RebuildIfChanged();
    return 0;
}

int SetDefaultFontSize(int size) {
    wanted.size = SizeOf(size);
    RebuildIfChanged();
    return 0;
}

int DefaultFontBuildCount() { return buildCount; }

const BuiltFont* PeekDefaultFont() { return current.get(); }

void ForgetRenderedGlyphs() {
    if (!current) return;
    for (auto& glyph : current->singleByte) glyph.reset();
    current->doubleByte.clear();
}
