// Helpers for the default font's tests: a fixture that starts the font on
// the installed IPAGothic face, and readers of the front screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>

#include "platform/sdl/screen/front_screen.h"

// The instruction line of the start screen, in Shift-JIS.
extern const char* const kInstructionText;
// "あ" in Shift-JIS.
extern const char* const kHiraganaA;
// The face every pixel test pins: installed by fonts-ipafont-gothic.
extern const char* const kPinnedFace;

struct Region {
    int x1, y1, x2, y2;
};

class FontTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Sets type, thickness, pinned face and size in the order the game does.
    static void Apply(int type, int thickness, int size, const char* face = kPinnedFace);
};

void PaintScreen(uint32_t rgb);
uint32_t PixelAt(int x, int y);
// Pixels in the region that differ from rgb.
int CountOtherThan(uint32_t rgb, Region region);
// The distinct values of one channel (shift 16 red, 8 green, 0 blue).
std::set<int> ChannelValues(Region region, int shift);
// Writes the front screen as a PPM file under the test's temporary
// directory and returns its path, for failure messages.
std::string SaveScreen(const std::string& name);

// The tables' rows print as their names, so that test lists and failure
// messages show "Grey" rather than the row's bytes. (The cases live in each
// test file's unnamed namespace, which this one is part of.)
namespace {
template <typename Case>
requires requires(const Case& row) { row.name; }
void PrintTo(const Case& row, std::ostream* out) { *out << row.name; }
}  // namespace
