// The coverage rule: a face is taken only when its character map has a glyph
// for every character the screen draws; each face passed over is logged with
// the first character it lacks. The faces here are IPAGothic less one
// character each (cut at build time with fontTools), and installed faces
// that lack whole scripts.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/sdl/font/font_internal.h"
#include "tests/font/font_test_support.h"
#include "tests/font/kit_doubles.h"

namespace {

// Swaps fontconfig's configuration for one that knows only the given files.
class OnlyTheseFonts {
public:
    explicit OnlyTheseFonts(const std::vector<std::string>& files) : original_(FcConfigReference(nullptr)) {
        FcConfig* config = FcConfigCreate();
        for (const std::string& file : files) {
            FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()));
        }
        FcConfigSetCurrent(config);
        FcConfigDestroy(config);
    }
    ~OnlyTheseFonts() {
        FcConfigSetCurrent(original_);
        FcConfigDestroy(original_);
    }

private:
    FcConfig* original_;
};

std::string InstalledFile(const char* family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string file;
    FcChar8* path = nullptr;
    FcChar8* found = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(found)) == family) {
        file = reinterpret_cast<const char*>(path);
    }
    if (match != nullptr) FcPatternDestroy(match);
    return file;
}

std::string FaceWithout(const char* what) { return std::string(MASHMETER_CUT_FACES) + "/ipag-without-" + what + ".ttf"; }

bool Logged(const std::string& a, const std::string& b) {
    const auto& lines = LoggedLines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(a) != std::string::npos && line.find(b) != std::string::npos;
    });
}

std::string Log() {
    std::string all;
    for (const std::string& line : LoggedLines()) all += line + "\n";
    return all;
}

struct CutCase {
    const char* name;
    const char* cut;      // the file's tag
    const char* missing;  // how the log names the character
};

const CutCase kCutCases[] = {
    {"LatinLetter", "K", "U+004B (K)"},
    {"Kana", "no", "U+306E (\xE3\x81\xAE)"},
    {"Digit", "7", "U+0037 (7)"},
};

class FaceMissingOne : public FontTest, public ::testing::WithParamInterface<CutCase> {};

// The only face is refused, and then taken as the nearest rather than
// drawing no text at all; the log says both.
TEST_P(FaceMissingOne, IsRefusedAndTheLogNamesIt) {
    const CutCase& c = GetParam();
    OnlyTheseFonts fonts({FaceWithout(c.cut)});
    LoggedLines().clear();
    Apply(0, 0, 20, "");
    const BuiltFont* font = PeekDefaultFont();
    ASSERT_NE(font, nullptr) << Log();
    EXPECT_TRUE(Logged("refused IPAGothic, " + FaceWithout(c.cut), std::string("no glyph for ") + c.missing))
        << Log();
    EXPECT_TRUE(Logged("no face has a glyph for every character", FaceWithout(c.cut))) << Log();
}

INSTANTIATE_TEST_SUITE_P(Coverage, FaceMissingOne, ::testing::ValuesIn(kCutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A named face without kana is passed over for the next face, which has them.
TEST_F(FontTest, LatinFaceIsPassedOverForAFaceWithKana) {
    std::string latin = InstalledFile("DejaVu Sans");
    std::string whole = InstalledFile("IPAGothic");
    ASSERT_FALSE(latin.empty() || whole.empty()) << "expected DejaVu Sans and IPAGothic installed";
    OnlyTheseFonts fonts({latin, whole});
    LoggedLines().clear();
    Apply(0, 0, 20, "DejaVu Sans");
    const BuiltFont* font = PeekDefaultFont();
    ASSERT_NE(font, nullptr) << Log();
    EXPECT_EQ(font->file, whole) << Log();
    EXPECT_TRUE(Logged("refused DejaVu Sans, " + latin, "no glyph for U+30B8 (\xE3\x82\xB8)")) << Log();
}

// Debian's CJK fallback face has kana but no Latin letters or digits: the
// face that made the screen's Latin text boxes.
TEST_F(FontTest, CjkFaceWithoutLatinLettersIsRefused) {
    std::string droid = InstalledFile("Droid Sans Fallback");
    if (droid.empty()) GTEST_SKIP() << "fonts-droid-fallback is not installed";
    OnlyTheseFonts fonts({droid, InstalledFile("IPAGothic")});
    LoggedLines().clear();
    Apply(0, 0, 20, "Droid Sans Fallback");
    const BuiltFont* font = PeekDefaultFont();
    ASSERT_NE(font, nullptr) << Log();
    EXPECT_STREQ(font->face->family_name, "IPAGothic") << Log();
    EXPECT_TRUE(Logged("refused Droid Sans Fallback", "U+0030 (0)")) << Log();
}

}  // namespace
