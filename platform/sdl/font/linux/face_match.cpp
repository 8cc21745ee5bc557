#include "platform/sdl/font/face_match.h"

#include <fontconfig/fontconfig.h>

#include "platform/sdl/font/charset.h"
#include "platform/sdl/font/face_name.h"

namespace {

// The built-in face: the fixed-pitch gothic face the text was designed for,
// then the free gothic face that stands in for it on most systems.
const char* const kBuiltInFamilies[] = {
    "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF",  // "ＭＳ ゴシック"
    "MS Gothic",
    "IPAGothic",
};

// Faces at least this heavy count as bold.
constexpr int kBoldWeight = 600;
constexpr int kNormalWeight = 400;
// Faces tried before the nearest is taken as it is: a system without any
// face for the language would otherwise open every font it has.
constexpr int kMostCandidates = 32;

bool initialised = false;

bool Initialised() {
    if (!initialised) initialised = FcInit() == FcTrue;
    return initialised;
}

}  // namespace

bool OfferFaces(const FontValues& values, const FaceTaker& take, std::string* why) {
    if (!Initialised()) {
        *why = "fontconfig could not start";
        return false;
    }
    int weight = FontWeightOf(values.thickness);
    FcPattern* pattern = FcPatternCreate();
    std::string name = FaceNameAsUtf8(values.face, values.characterSet);
    if (values.face[0] == '\0') {
        for (const char* family : kBuiltInFamilies) {
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        }
    } else if (!name.empty()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    }
    FcPatternAddString(pattern, FC_LANG,
                       reinterpret_cast<const FcChar8*>(CharsetInfoOf(values.characterSet).language));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight == 0 ? kNormalWeight : weight));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    // fontconfig's answer first, then the faces it ranks after it.
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    bool offered = false;
    bool taken = false;
    for (int i = 0; sorted != nullptr && i < sorted->nfont && i < kMostCandidates && !taken; ++i) {
        FcPattern* match = FcFontRenderPrepare(nullptr, pattern, sorted->fonts[i]);
        FcChar8* file = nullptr;
        if (match == nullptr || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
            if (match != nullptr) FcPatternDestroy(match);
            continue;
        }
        FaceChoice choice;
        choice.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &choice.index);
        int faceWeight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &faceWeight);
        // fontconfig's own rules may already mark a light face as emboldened
        // (and report it as bold): that face needs the synthetic bold too.
        FcBool emboldened = FcFalse;
        FcPatternGetBool(match, FC_EMBOLDEN, 0, &emboldened);
        choice.emboldenIt =
            weight >= kBoldWeight && (emboldened == FcTrue || FcWeightToOpenType(faceWeight) < kBoldWeight);
        FcPatternDestroy(match);
        offered = true;
        taken = take(choice);
    }
    if (sorted != nullptr) FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    if (!offered) *why = "fontconfig found no installed face";
    return taken;
}

void EndFaceMatching() {
    if (initialised) FcFini();
    initialised = false;
}
