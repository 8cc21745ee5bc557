// The seven values: start values, setters' defaults, rebuilds only on a
// change, and which face each face name gives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/kit.h"
#include "platform/sdl/font/font_internal.h"
#include "tests/font/font_test_support.h"
#include "tests/font/kit_doubles.h"

namespace {

// No setter runs here, so these are the values StartDefaultFont sets. values.face holds the name
// asked for, which is empty, while face->family_name tells which face was opened for it.
TEST_F(FontTest, StartsBiLevelSemiBoldSixteenOnTheBuiltInFace) {
    const BuiltFont* font = PeekDefaultFont();
    ASSERT_NE(font, nullptr) << "expected the start font to be built";
    EXPECT_EQ(font->values.type, 0);
    EXPECT_EQ(font->values.size, 16);
    EXPECT_EQ(font->values.thickness, 6);
    EXPECT_STREQ(font->values.face, "");
    EXPECT_EQ(font->values.characterSet, 128);
    EXPECT_STREQ(font->face->family_name, "IPAGothic") << "built-in face";
    EXPECT_GT(font->emboldening, 0) << "weight 600 on a face without a bold style is emboldened";
    EXPECT_EQ(DefaultFontBuildCount(), 1);
}

// Each -1, and the null face, stands for the start value. The setters compare the resulting value
// with the stored one, so the count stays at the single build of the start.
TEST_F(FontTest, DefaultArgumentsKeepTheStartFont) {
    SetDefaultFontType(-1);
    SetDefaultFontThickness(-1);
    SetDefaultFontFace(nullptr, -1);
    SetDefaultFontSize(-1);
    SetDefaultFontSize(0);  // size 0 takes the default height
    EXPECT_EQ(DefaultFontBuildCount(), 1) << "expected no rebuild for values equal to the start values";
}

TEST_F(FontTest, SecondApplyOfTheSameSettingsRebuildsNothing) {
    Apply(0x22, 0, 24, "IPAGothic");
    // All four values differ from the start: type 0 to 0x22, thickness 6 to 0, face "" to
    // "IPAGothic", size 16 to 24. That makes 1 + 4 = 5 builds. The face counts as a change
    // although the start font already uses IPAGothic, because the names are compared and not the
    // opened faces.
    EXPECT_EQ(DefaultFontBuildCount(), 5) << "start, then one build per changed value";
    Apply(0x22, 0, 24, "IPAGothic");
    DrawTextAt(0, 0, "12345", 0xFFFFFF, 0);
    EXPECT_EQ(DefaultFontBuildCount(), 5) << "expected no rebuild for the same values, nor for a draw";
}

// One argument to SetDefaultFontSize and the size expected to be stored for it.
struct SizeCase {
    const char* name;
    int argument;
    int size;
};

class FontSizeArgument : public FontTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FontSizeArgument, IsStoredAs) {
    SetDefaultFontSize(GetParam().argument);
    ASSERT_NE(PeekDefaultFont(), nullptr);
    EXPECT_EQ(PeekDefaultFont()->values.size, GetParam().size);
}

// A negative size is stored as its magnitude and sizes are capped at 1024. "Lowest" is the one int
// whose magnitude doesn't fit in an int, so it checks that negating it does no harm; it is written
// as a subtraction because 2147483648 is no int literal.
INSTANTIATE_TEST_SUITE_P(Sizes, FontSizeArgument,
                         ::testing::Values(SizeCase{"Default", -1, 16}, SizeCase{"Zero", 0, 16},
                                           SizeCase{"Negative", -24, 24}, SizeCase{"Plain", 30, 30},
                                           SizeCase{"Huge", 2000000000, 1024},
                                           SizeCase{"Lowest", -2147483647 - 1, 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

// The 300-byte name is longer than what is kept, so the stored name must be cut and still end in a
// terminator for strlen to give 127.
TEST_F(FontTest, LongFaceNameIsCutTo127Bytes) {
    std::string name(300, 'x');
    SetDefaultFontFace(name.c_str(), -1);
    const BuiltFont* font = PeekDefaultFont();
    ASSERT_NE(font, nullptr) << "a name that is not installed still gives a font";
    EXPECT_EQ(std::strlen(font->values.face), 127u);
}

// A Japanese gothic face with a Bold face of its own
// (fonts-morisawa-bizud-gothic).
constexpr const char* kFaceWithBoldStyle = "BIZ UDGothic";

// One request of face and thickness, and the face expected to be opened for it. A row has
// synthetic set where the weight is bold but the opened face has no bold style of its own.
struct FaceCase {
    const char* name;
    const char* face;
    int thickness;
    const char* family;  // nullptr: any face with Japanese glyphs
    bool synthetic;      // emboldened by the kit
};

// Thicknesses 5 and 6 sit on either side of the point where bold begins, tried on a face without a
// bold style and on one with it.
const FaceCase kFaceCases[] = {
    {"AsciiName", "IPAGothic", 0, "IPAGothic", false},
    {"Utf8Name", "\x49\x50\x41\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF", 0, "IPAGothic", false},
    {"ShiftJisName", "\x49\x50\x41\x83\x53\x83\x56\x83\x62\x83\x4E", 0, "IPAGothic", false},
    {"NotInstalled", "No Such Face 12", 0, nullptr, false},
    {"BoldWithoutBoldStyle", "IPAGothic", 6, "IPAGothic", true},
    // A face without the screen's kana is passed over for one that has them.
    {"LatinOnlyFace", "DejaVu Sans", 7, nullptr, true},
    {"MediumIsNotBold", "IPAGothic", 5, "IPAGothic", false},
    {"SemiBoldTakesTheBoldStyle", kFaceWithBoldStyle, 6, kFaceWithBoldStyle, false},
    {"HeavyTakesTheBoldStyle", kFaceWithBoldStyle, 9, kFaceWithBoldStyle, false},
    {"MediumKeepsTheRegularStyle", kFaceWithBoldStyle, 5, kFaceWithBoldStyle, false},
};

class FontFace : public FontTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FontFace, ChoosesTheFace) {
    const FaceCase& c = GetParam();
#ifdef _WIN32
    // Wine's test prefix holds IPAGothic and DejaVu Sans alone (tests/wine/run.sh).
    if (std::strcmp(c.face, kFaceWithBoldStyle) == 0) GTEST_SKIP() << "no face with a bold style under Wine";
#endif
    // Type 0 and size 16 equal the start values, so only the thickness and the face can cause a
    // rebuild here.
    Apply(0, c.thickness, 16, c.face);
    const BuiltFont* font = PeekDefaultFont();
    ASSERT_NE(font, nullptr) << "expected a font, got none";
    if (c.family != nullptr) {
        EXPECT_STREQ(font->face->family_name, c.family) << "file " << font->file;
    } else {
        // FT_Get_Char_Index gives 0 for a character the face lacks; 0x3042 is the kana "あ",
        // standing for Japanese glyphs in general.
        EXPECT_NE(FT_Get_Char_Index(font->face, 0x3042), 0u)
            << "expected a substitute with Japanese glyphs, got " << font->file;
    }
    EXPECT_EQ(font->emboldening != 0, c.synthetic) << "synthetic bold, file " << font->file;
    bool boldStyle = (font->face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    // Bold comes from the face or from emboldening, not from both. Thickness 9 on a face with a
    // bold style expects the style flag set and no emboldening; thickness 6 on IPAGothic expects
    // the flag clear and emboldening instead.
    EXPECT_EQ(boldStyle, c.thickness >= 6 && !c.synthetic)
        << "the face's own bold style, got " << font->face->style_name << " in " << font->file;
}

INSTANTIATE_TEST_SUITE_P(Faces, FontFace, ::testing::ValuesIn(kFaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontTest, BuildLogsTheFontFile) {
    Apply(0, 0, 20);
    ASSERT_FALSE(LoggedLines().empty());
    // The size is set last in Apply and 20 differs from the start's 16, so the last logged line
    // belongs to the font that is current now.
    EXPECT_NE(LoggedLines().back().find(PeekDefaultFont()->file), std::string::npos)
        << "expected the file in the log, got: " << LoggedLines().back();
}

}  // namespace
