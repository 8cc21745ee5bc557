// A font that cannot be made: nothing is drawn, the reason is logged once,
// and every draw tries again until the font can be made.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include "platform/kit.h"
#include "platform/sdl/font/font_internal.h"
#include "tests/font/font_test_support.h"
#include "tests/font/kit_doubles.h"

namespace {

// Swaps fontconfig's configuration for one that knows no fonts.
class NoFontsInstalled {
public:
    NoFontsInstalled() : original_(FcConfigReference(nullptr)) {
        FcConfig* empty = FcConfigCreate();
        FcConfigSetCurrent(empty);
        FcConfigDestroy(empty);
    }
    ~NoFontsInstalled() { Restore(); }
    void Restore() {
        if (original_ == nullptr) return;
        FcConfigSetCurrent(original_);
        FcConfigDestroy(original_);
        original_ = nullptr;
    }

private:
    FcConfig* original_;
};

int LinesContaining(const char* text) {
    int count = 0;
    for (const std::string& line : LoggedLines()) count += line.find(text) != std::string::npos;
    return count;
}

TEST_F(FontTest, FontThatCannotBeMadeDrawsNothingAndIsTriedAgain) {
    NoFontsInstalled noFonts;
    SetDefaultFontSize(20);
    EXPECT_EQ(PeekDefaultFont(), nullptr) << "expected no font without installed faces";
    int builds = DefaultFontBuildCount();
    EXPECT_EQ(DrawTextAt(10, 10, "12345", 0xFFFFFF, 0), -1);
    EXPECT_EQ(DrawTextAt(10, 10, "12345", 0xFFFFFF, 0), -1);
    EXPECT_EQ(DefaultFontBuildCount(), builds + 2) << "expected one new attempt per draw";
    EXPECT_EQ(CountOtherThan(0, {0, 0, kScreenWidth, kScreenHeight}), 0)
        << "image: " << SaveScreen("no_font");
    EXPECT_EQ(LinesContaining("cannot be made"), 1) << "expected the reason logged once";

    noFonts.Restore();
    EXPECT_EQ(DrawTextAt(10, 10, "12345", 0xFFFFFF, 0), 0);
    EXPECT_GT(CountOtherThan(0, {0, 0, kScreenWidth, kScreenHeight}), 0)
        << "expected text once fonts are back";
}

}  // namespace
