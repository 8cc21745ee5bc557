// What text does to the front screen: coverage levels per rendering type,
// blending, bi-level replacing, weight, clipping and the changed box.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/sdl/font/font_internal.h"
#include "tests/font/font_test_support.h"
#include "tests/font/kit_doubles.h"

namespace {

// Text is drawn through the kit's own calls and judged by reading the front screen back, along
// with the boxes marked as changed. Most checks count pixels that differ from black, so they need
// a black screen first, and tests that measure two draws separately repaint it in between. The
// level and blend tests run over one table of rendering types. The blend test takes its opacities
// from a first draw in white and uses them to predict a second draw in colour. This region holds
// the text of the tests that draw near the top.
const Region kTextRegion{0, 0, kScreenWidth, 80};

// Coverage v runs from 0 to 64 and becomes opacity 4v - 1, so 64 gives 255. With a step of 4 the
// levels are 15, 31 and so on up to 255, each one less than a multiple of 16. Zero is let through
// first because 4v - 1 would be -1 there.
bool IsOpacityOfLevel(int value, int levelStep) {
    if (value == 0) return true;
    return (value + 1) % (4 * levelStep) == 0;  // 4v - 1 with v a multiple of the step
}

struct LevelCase {
    const char* name;
    int type;
    int levelStep;  // levels come in steps of this many 64ths
    int minLevels;  // distinct opacities expected at least (0 included)
    int maxLevels;
};

// The upper bound is 64 / levelStep + 1, counting zero: 17 for a step of 4, 65 for a step of 1.
// The lower bound is looser because one line of text need not show every level.
const LevelCase kLevelCases[] = {
    {"BiLevel", 0, 64, 2, 2},
    {"Grey", 2, 1, 18, 65},
    {"Supersampled4x4", 0x12, 4, 10, 17},
    {"Supersampled8x8", 0x22, 1, 18, 65},
};

class FontLevels : public FontTest, public ::testing::WithParamInterface<LevelCase> {};

// White on black: each pixel's red is its opacity.
TEST_P(FontLevels, ShowTheTypesCoverageLevels) {
    const LevelCase& c = GetParam();
    Apply(c.type, 0, 24);
    DrawTextAt(4, 20, kInstructionText, 0xFFFFFF, 0);
    // The shift of 16 picks red. White over black blends to 0 + 255 x a / 255, which is a itself,
    // so the channel can be read as the opacity.
    std::set<int> values = ChannelValues(kTextRegion, 16);
    std::string image = std::string("levels_") + c.name;
    int count = static_cast<int>(values.size());
    EXPECT_TRUE(count >= c.minLevels && count <= c.maxLevels)
        << "expected " << c.minLevels << " to " << c.maxLevels << " distinct opacities, got " << count
        << "; image: " << SaveScreen(image);
    for (int v : values) {
        EXPECT_TRUE(IsOpacityOfLevel(v, c.levelStep))
            << "opacity " << v << " is no level of the type; image: " << SaveScreen(image);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, FontLevels, ::testing::ValuesIn(kLevelCases),
                         [](const auto& info) { return std::string(info.param.name); });

class FontBlend : public FontTest, public ::testing::WithParamInterface<LevelCase> {};

// Text over a known colour: below + (text - below) x a / 255 per channel, the
// opacity a read from the same text drawn white on black.
TEST_P(FontBlend, MixesTextAndBelowByOpacity) {
    Apply(GetParam().type, 0, 24);
    DrawTextAt(4, 20, kInstructionText, 0xFFFFFF, 0);
    std::vector<int> opacity;
    for (int y = kTextRegion.y1; y < kTextRegion.y2; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) opacity.push_back(PixelAt(x, y) >> 16 & 0xFF);
    }
    // These are the channels of 0x0AC83C and 0xFA2882 below and must change with them. Green falls
    // while red and blue rise, so the blend is checked for differences of both signs.
    const int below[3] = {10, 200, 60};
    const int text[3] = {250, 40, 130};
    PaintScreen(0x0AC83C);
    DrawTextAt(4, 20, kInstructionText, 0xFA2882, 0);
    int wrong = 0;
    std::string first;
    for (int y = kTextRegion.y1; y < kTextRegion.y2; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            // This index matches the order of the push_back calls only because kTextRegion starts
            // at row 0 and both loops span the full width.
            int a = opacity[static_cast<size_t>(y * kScreenWidth + x)];
            uint32_t expected = 0;
            for (int channel = 0; channel < 3; ++channel) {
                // The division truncates towards zero, which matters for the falling channel. At a
                // = 127, red is 10 + 30480 / 255 = 129 and green is 200 - 20320 / 255 = 121;
                // rounding down would make green 120.
                int value = below[channel] + (text[channel] - below[channel]) * a / 255;
                expected |= static_cast<uint32_t>(value) << (16 - 8 * channel);
            }
            // The increment runs only for a mismatch, so wrong counts them all while the message
            // keeps the first.
            if (PixelAt(x, y) != expected && wrong++ == 0) {
                char line[128];
                std::snprintf(line, sizeof line, "at (%d, %d) with a = %d expected %06X, got %06X", x, y, a,
                              expected, PixelAt(x, y));
                first = line;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << wrong << " pixels wrong, first " << first
                        << "; image: " << SaveScreen(std::string("blend_") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Types, FontBlend, ::testing::ValuesIn(kLevelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Bi-level text replaces what it covers and leaves everything else.
TEST_F(FontTest, BiLevelTextReplacesThePixelsItCovers) {
    Apply(0, 0, 16);
    uint32_t* pixels = FrontScreenPixels();
    // Stripes three pixels wide in two colours, neither of them the text colour, so each covered
    // pixel changes and a blended value would be counted as other.
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) pixels[i] = (i / 3) % 2 ? 0x123456 : 0xFEDCBA;
    std::vector<uint32_t> before(pixels, pixels + kScreenWidth * kScreenHeight);
    DrawTextAt(4, 4, kInstructionText, 0x00FF00, 0);
    int replaced = 0, other = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        if (pixels[i] == before[i]) continue;
        (pixels[i] == 0x00FF00 ? replaced : other)++;
    }
    EXPECT_GT(replaced, 100) << "pixels turned to the text colour";
    EXPECT_EQ(other, 0) << "pixels that are neither kept nor the text colour; image: "
                        << SaveScreen("bilevel");
}

TEST_F(FontTest, TextOverOlderTextShowsBoth) {
    Apply(0, 0, 16);
    DrawTextAt(10, 10, "1", 0xFFFFFF, 0);
    int one = CountOtherThan(0, kTextRegion);
    PaintScreen(0);
    DrawTextAt(10, 10, "-", 0xFFFFFF, 0);
    int dash = CountOtherThan(0, kTextRegion);
    DrawTextAt(10, 10, "1", 0xFFFFFF, 0);
    // The dash stays on the screen under the 1, so the total has to exceed what either character
    // inks alone.
    EXPECT_GT(CountOtherThan(0, kTextRegion), std::max(one, dash)) << "image: " << SaveScreen("overdraw");
}

struct WeightCase {
    const char* name;
    const char* face;
    int type;
};

class FontWeight : public FontTest, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(FontWeight, BoldTextHasMoreInk) {
    const WeightCase& c = GetParam();
    Apply(c.type, 0, 20, c.face);
    DrawTextAt(4, 20, "HI SCORE(KEY/SEC) 0123456789", 0xFFFFFF, 0);
    int normal = CountOtherThan(0, kTextRegion);
    PaintScreen(0);
    // Only the weight changes between the two draws; face, type, size and text stay the same, so
    // extra ink comes from the weight.
    SetDefaultFontThickness(7);
    DrawTextAt(4, 20, "HI SCORE(KEY/SEC) 0123456789", 0xFFFFFF, 0);
    int bold = CountOtherThan(0, kTextRegion);
    // Multiplies before dividing to keep the precision: for 1000 normal pixels, bold needs at
    // least 1101. A faint edge pixel counts as much as a full one.
    EXPECT_GT(bold, normal * 11 / 10) << "expected at least 10 % more ink in bold than " << normal << ", got "
                                      << bold << "; image: " << SaveScreen(std::string("bold_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Faces, FontWeight,
                         ::testing::Values(WeightCase{"SyntheticBiLevel", "IPAGothic", 0},
                                           WeightCase{"SyntheticGrey", "IPAGothic", 2},
                                           WeightCase{"BoldStyle8x8", "DejaVu Sans", 0x22}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontTest, TwoByteCharacterDrawsAsOneFullWidthGlyph) {
    Apply(0, 0, 16);
    DrawTextAt(100, 100, kHiraganaA, 0xFFFFFF, 0);
    ASSERT_EQ(MarkedBoxes().size(), 1u);
    const MarkedBox& box = MarkedBoxes()[0];
    // At size 16 a half-width character would span about 8 pixels, so 12 tells the two widths
    // apart while leaving room for side bearings.
    EXPECT_GE(box.x2 - box.x1, 12) << "width of the inked box of a full-width character; image: "
                                   << SaveScreen("hiragana");
    // The key is the lead byte followed by the trail byte, 82 then A0.
    EXPECT_EQ(PeekDefaultFont()->doubleByte.count(0x82A0), 1u) << "expected one glyph cached under 82A0";
}

// A lead byte that ends the text stands alone; nothing is read past the end.
TEST_F(FontTest, LeadByteAtTheEndStandsAlone) {
    Apply(0, 0, 16);
    // The byte after 82 is the terminator. Taking it as a trail byte would carry the reading
    // beyond the string.
    EXPECT_EQ(DrawTextAt(10, 10, "A\x82", 0xFFFFFF, 0), 0);
    EXPECT_NE(PeekDefaultFont()->singleByte[0x82], nullptr) << "expected the lone lead byte as a character";
}

struct ClipCase {
    const char* name;
    int x, y;
};

class FontClip : public FontTest, public ::testing::WithParamInterface<ClipCase> {};

// Text partly or wholly off the screen changes only pixels on it and marks
// only boxes inside it (the address sanitizer catches writes beyond it).
TEST_P(FontClip, StaysOnTheScreen) {
    Apply(0x22, 6, 40);
    DrawTextAt(GetParam().x, GetParam().y, kInstructionText, 0xFFFFFF, 0);
    // Text wholly off the screen may mark no box, and the loop then passes. The right and bottom
    // edges are exclusive, so they may equal the screen's size, but a marked box may not be empty.
    for (const MarkedBox& box : MarkedBoxes()) {
        EXPECT_TRUE(box.x1 >= 0 && box.y1 >= 0 && box.x2 <= kScreenWidth && box.y2 <= kScreenHeight &&
                    box.x1 < box.x2 && box.y1 < box.y2)
            << "marked box (" << box.x1 << ", " << box.y1 << ")-(" << box.x2 << ", " << box.y2 << ")";
    }
}

// The first two rows are cut by the screen's edges. In the last three, adding a glyph's size or
// offset to the position can leave the range of int, so clipping has to cope with the limits
// themselves.
INSTANTIATE_TEST_SUITE_P(Positions, FontClip,
                         ::testing::Values(ClipCase{"TopLeft", -30, -20}, ClipCase{"BottomRight", 600, 460},
                                           ClipCase{"FarRight", INT_MAX - 5, 10},
                                           ClipCase{"FarAbove", 10, INT_MIN},
                                           ClipCase{"FarBelow", 0, INT_MAX}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every pixel the text changed lies in the box it marked for the window.
TEST_F(FontTest, MarkedBoxCoversEveryChangedPixel) {
    Apply(2, 0, 24);
    // Starting at -7 cuts the first character, so the box is checked for clipped text as well.
    DrawTextAt(-7, 5, kInstructionText, 0xFFFFFF, 0);
    ASSERT_EQ(MarkedBoxes().size(), 1u);
    const MarkedBox& box = MarkedBoxes()[0];
    int changed = CountOtherThan(0, {0, 0, kScreenWidth, kScreenHeight});
    int inside = CountOtherThan(0, {box.x1, box.y1, box.x2, box.y2});
    EXPECT_GT(changed, 0);
    // The box lies within the whole screen's count, so equal counts mean no changed pixel is
    // outside it. The check above keeps two zero counts from passing.
    EXPECT_EQ(inside, changed) << "changed pixels outside the marked box; image: " << SaveScreen("marked");
}

TEST_F(FontTest, NothingIsDrawnOnceTheWindowIsClosed) {
    SetWindowOpen(false);
    EXPECT_EQ(DrawTextAt(10, 10, "12345", 0xFFFFFF, 0), -1);
    EXPECT_EQ(CountOtherThan(0, {0, 0, kScreenWidth, kScreenHeight}), 0);
    EXPECT_TRUE(MarkedBoxes().empty());
}

}  // namespace
