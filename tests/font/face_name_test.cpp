// Face names from the settings file: strict UTF-8 is kept as it is, anything
// else is read as CP932.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/font/face_name.h"

namespace {

constexpr int kShiftJis = 128;

struct FaceNameCase {
    const char* name;
    std::string face;
    std::string utf8;  // "" when it cannot be read at all
};

const FaceNameCase kCases[] = {
    {"Ascii", "IPAGothic", "IPAGothic"},
    {"Utf8Japanese", "\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF",
     "\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF"},
    {"Utf8FourBytesHighest", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    {"Cp932FullWidthMS", "\x82\x6C\x82\x72", "\xEF\xBC\xAD\xEF\xBC\xB3"},
    // Not UTF-8, so read as CP932: above U+10FFFF (F4 9F is a user-defined
    // character, A9 a half-width katakana), overlong forms, a surrogate, a
    // sequence cut short. A surrogate's bytes are no CP932 to iconv, while
    // Windows reads ED A0 as an IBM extension character and 80 as U+0080.
    {"AboveU10FFFF", "\xF4\x9F\xA9\xA9", "\xEE\x8D\x8E\xEF\xBD\xA9\xEF\xBD\xA9"},
    {"OverlongSlash", "\xC0\xAF", "\xEF\xBE\x80\xEF\xBD\xAF"},
    {"OverlongThreeBytes", "\xE0\x80\xAF", "\xE7\x83\x99\xEF\xBD\xAF"},
#ifdef _WIN32
    {"Surrogate", "\xED\xA0\x80", "\xE6\x81\x9D\xC2\x80"},
#else
    {"Surrogate", "\xED\xA0\x80", ""},
#endif
    {"CutShort", "\xE3\x82", "\xE7\xB9\xA7"},
    {"Cp932HalfWidthKatakana", "\xB1\xB2", "\xEF\xBD\xB1\xEF\xBD\xB2"},
};

void PrintTo(const FaceNameCase& row, std::ostream* out) { *out << row.name; }

std::string Hex(const std::string& bytes) {
    std::string shown;
    char pair[4];
    for (unsigned char byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02X ", byte);
        shown += pair;
    }
    return "[" + shown + "]";
}

class FaceNameTest : public ::testing::TestWithParam<FaceNameCase> {};

TEST_P(FaceNameTest, StrictUtf8ElseCp932) {
    const FaceNameCase& row = GetParam();
    std::string got = FaceNameAsUtf8(row.face.c_str(), kShiftJis);
    EXPECT_EQ(got, row.utf8) << "expected " << Hex(row.utf8) << ", got " << Hex(got);
}

INSTANTIATE_TEST_SUITE_P(Names, FaceNameTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
