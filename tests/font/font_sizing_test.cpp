// The font is sized by cell height less leading, and raised by half of what
// the second creation added.
#include <gtest/gtest.h>

#include "platform/kit.h"
#include "platform/sdl/font/font_build.h"
#include "tests/font/font_test_support.h"

namespace {

// IPAGothic: 2048 units per em, usWinAscent 1802, usWinDescent 401, hhea
// 1802 / -246, no line gap. Expected values worked out by hand from those.
struct SizingCase {
    const char* name;
    int type;
    int size;
    int ppem;        // em height of the enlarged font
    int cellHeight;  // cell of the second creation, enlarged
    int raise;       // pixels
};

const SizingCase kSizingCases[] = {
    // cell 16: em 15, leading 1 -> made again at 17: em 16, cell 17, r = 1
    {"bi-level 16", 0, 16, 16, 17, 0},
    // cell 40: em 37, leading 3 -> 43: em 40, cell 43, r = 3
    {"bi-level 40", 0, 40, 40, 43, 1},
    {"grey 30", 2, 30, 30, 32, 1},
    // cell 80: em 74, cell 79, leading 5 -> 85: em 79, cell 85, r = 6 / 4 = 1
    {"4x4 20", 0x12, 20, 79, 85, 0},
    // cell 128: em 119, leading 9 -> 137: em 127, cell 137, r = 9 / 8 = 1
    {"8x8 16", 0x22, 16, 127, 137, 0},
    // cell 1: em 1, no leading: one creation
    {"tiny 1", 0, 1, 1, 1, 0},
};

class FontSizing : public FontTest, public ::testing::WithParamInterface<SizingCase> {};

TEST_P(FontSizing, FollowsTheCellHeightRule) {
    const SizingCase& c = GetParam();
    Apply(c.type, 0, c.size);
    const BuiltFont* font = PeekDefaultFont();
    ASSERT_NE(font, nullptr) << "expected a font for IPAGothic, got none";
    EXPECT_EQ(font->ppem, c.ppem) << "em height";
    EXPECT_EQ(font->cellHeight, c.cellHeight) << "cell height of the second creation";
    EXPECT_EQ(font->raise, c.raise) << "raise in pixels";
}

INSTANTIATE_TEST_SUITE_P(Ipa, FontSizing, ::testing::ValuesIn(kSizingCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

TEST_F(FontTest, CellMetricsOfFirstCreation) {
    Apply(0, 0, 16);
    const BuiltFont* font = PeekDefaultFont();
    ASSERT_NE(font, nullptr);
    CellMetrics m;
    ASSERT_TRUE(CellMetricsFor(font->face, 16, &m));
    EXPECT_EQ(m.ppem, 15) << "em height at cell height 16";
    EXPECT_EQ(m.ascent, 13) << "ascent at cell height 16";
    EXPECT_EQ(m.cellHeight, 16) << "cell height";
    EXPECT_EQ(m.leading, 1) << "internal plus external leading";
}

// Every pixel of a text lies in its raised cell.
TEST_F(FontTest, InkStaysInsideTheRaisedCell) {
    Apply(0, 0, 40);
    const BuiltFont* font = PeekDefaultFont();
    ASSERT_NE(font, nullptr);
    const int y = 100;
    DrawTextAt(0, y, kInstructionText, 0xFFFFFF, 0);
    int top = y - font->raise;
    int bottom = top + font->cellHeight / font->k;
    int outside = CountOtherThan(0, {0, 0, kScreenWidth, top}) +
                  CountOtherThan(0, {0, bottom, kScreenWidth, kScreenHeight});
    EXPECT_EQ(outside, 0) << "expected no ink outside rows " << top << ".." << bottom << ", got " << outside
                          << " pixels; image: " << SaveScreen("ink_outside_cell");
    EXPECT_GT(CountOtherThan(0, {0, top, kScreenWidth, top + 3}), 0)
        << "expected ink near the cell's top (the tall kanji reach it); image: " << SaveScreen("ink_top");
}

}  // namespace
