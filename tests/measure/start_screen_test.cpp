// The start screen: the font hand-over for each kind of settings, then every
// text and field in order, then the wait; and the number fields alone.
#include <gtest/gtest.h>

#include <climits>

#include "tests/support/scratch_dir.h"
#include "measure/number_field.h"
#include "tests/measure/expected_calls.h"

namespace {

using namespace runtest;

// One set of font settings and the kit calls they must lead to before anything is drawn. The best
// score varies too, so that the start screen is checked with values such as -1.
struct FontCase {
    const char* name;
    bool antiAlias;
    int antiAliasType;
    bool bold;
    std::string face;
    int size;
    int hiScore;
    Calls fontCalls;
};

// These four build the expected font calls, so that a table row reads as the sequence the kit
// should see.
fake::Call Type(int type) { return {"SetDefaultFontType", {type}, ""}; }
fake::Call Thin() { return {"SetDefaultFontThickness", {0}, ""}; }
fake::Call Face(const std::string& face) { return {"SetDefaultFontFace", {-1}, face}; }
fake::Call Size(int size) { return {"SetDefaultFontSize", {size}, ""}; }

// "ＭＳ ゴシック" in code page 932, as a settings file would hold it.
const std::string kSjisFace = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";

// With anti-aliasing on, types 0 to 3 map to 2, 0x12, 0x22 and 0, while 4 and -1 make no type
// call; with it off there is none whatever the type. Bold drops the thickness call, and an empty
// face drops the face call. The size is passed on even when it is 0.
const FontCase kFonts[] = {
    {"AntiAliasOffTypeZero", false, 0, false, "", 16, 5, {Thin(), Size(16)}},
    {"AntiAliasOffTypeTwo", false, 2, false, "", 16, 5, {Thin(), Size(16)}},
    {"AntiAliasOffTypeFour", false, 4, false, "", 16, 5, {Thin(), Size(16)}},
    {"GreyLevels", true, 0, false, "", 16, 5, {Type(2), Thin(), Size(16)}},
    {"Supersample4", true, 1, false, "", 16, 5, {Type(0x12), Thin(), Size(16)}},
    {"Supersample8", true, 2, false, "", 16, 5, {Type(0x22), Thin(), Size(16)}},
    {"AntiAliasOnTypeThreeIsBiLevel", true, 3, false, "", 16, 5, {Type(0), Thin(), Size(16)}},
    {"AntiAliasOnTypeFourLeavesType", true, 4, false, "", 16, 5, {Thin(), Size(16)}},
    {"AntiAliasOnTypeMinusOneLeavesType", true, -1, false, "", 16, 5, {Thin(), Size(16)}},
    {"BoldKeepsStartThickness", false, 0, true, "", 24, 7, {Size(24)}},
    {"NamedFace", false, 0, false, "IPAGothic", 16, 5, {Thin(), Face("IPAGothic"), Size(16)}},
    {"ShiftJisFacePassedUnchanged", true, 2, true, kSjisFace, 0, -1, {Type(0x22), Face(kSjisFace), Size(0)}},
};

void PrintTo(const FontCase& c, std::ostream* out) { *out << c.name; }

// Shares its name with the builder in runtest and hides it here, which is why the test below has
// to write runtest::StartScreen.
class StartScreen : public testing::TestWithParam<FontCase> {};

TEST_P(StartScreen, FontCallsThenLayoutThenWait) {
    const FontCase& c = GetParam();
    test_support::ScratchDir dir;
    UseSettings(c.antiAlias, c.antiAliasType, c.bold, c.face, c.size);
    HiScore = c.hiScore;
    fake::Script script;
    script.closeAtTime = 0;  // closed on the start screen: the run ends there
    fake::Reset(script);

    RunMeasurement();

    // The expected log grows in the order of the run: font calls, then the screen, then the wait.
    Calls expected = c.fontCalls;
    Append(expected, runtest::StartScreen(c.hiScore));
    expected.push_back({"WaitForAnyInput", {}, ""});
    const Calls& log = fake::Log();
    // The run goes on to its result steps after the wait, so only the first part of the log is
    // compared. The min keeps the range inside a log that is too short, which then fails the
    // comparison instead of reading past the end.
    const Calls head(log.begin(),
                     log.begin() + static_cast<std::ptrdiff_t>(std::min(log.size(), expected.size())));
    EXPECT_EQ(head, expected) << "expected the font calls, the start screen, then the wait";
}

INSTANTIATE_TEST_SUITE_P(Fonts, StartScreen, testing::ValuesIn(kFonts),
                         [](const testing::TestParamInfo<FontCase>& info) { return info.param.name; });

struct FieldCase {
    const char* name;
    int value;
    const char* text;
    int boxRight;  // 200 + 20 per character
};

// The minus sign takes 20 pixels like a digit: -15 has three characters, so the box ends at 200 +
// 60 = 260, and INT_MIN has eleven, ending at 420.
const FieldCase kFields[] = {
    {"Zero", 0, "0", 220},
    {"TwoDigits", 10, "10", 240},
    {"Negative", -15, "-15", 260},
    {"Largest", INT_MAX, "2147483647", 400},
    {"Smallest", INT_MIN, "-2147483648", 420},
};

void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.name; }

class NumberField : public testing::TestWithParam<FieldCase> {};

TEST_P(NumberField, BoxFitsTheNewTextThenText) {
    const FieldCase& c = GetParam();
    UseSettings();
    // An empty script is enough, since the field is drawn directly without a run; the reset also
    // leaves a log that holds nothing but the calls of this field.
    fake::Reset({});

    DrawNumberField(c.value, 200, 30, 50);

    const Calls expected{Box(200, 30, c.boxRight, 50), Text(200, 30, c.text)};
    EXPECT_EQ(fake::Log(), expected) << "expected the box, then the decimal text";
}

INSTANTIATE_TEST_SUITE_P(Values, NumberField, testing::ValuesIn(kFields),
                         [](const testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

}  // namespace
