// FillBox on the front screen, its copy to the window, and colour numbers.
#include <cstdio>

#include "platform/sdl/screen/front_screen.h"
#include "platform/sdl/screen/front_screen_present.h"
#include "platform/sdl/kit_session.h"
#include "tests/kit/kit_fixture.h"

namespace kit_test {
namespace {

constexpr uint32_t kInk = 0x123456;

struct Box {
    int x1, y1, x2, y2;
};

// The first pixel whose colour disagrees with `expected` filled in kInk, or
// -1; the image is saved beside the test on failure.
int FirstWrongPixel(const Box& expected) {
    const uint32_t* pixels = FrontScreenPixels();
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            bool inside = x >= expected.x1 && x < expected.x2 && y >= expected.y1 && y < expected.y2;
            if (pixels[y * kScreenWidth + x] != (inside ? kInk : 0u)) return y * kScreenWidth + x;
        }
    }
    return -1;
}

void SaveFrontScreen(const char* name) {
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(FrontScreenPixels(), kScreenWidth, kScreenHeight,
                                                            32, kScreenWidth * 4, SDL_PIXELFORMAT_RGB888);
    if (image == nullptr) return;
    std::string file = std::string(::testing::TempDir()) + name + ".bmp";
    SDL_SaveBMP(image, file.c_str());
    SDL_FreeSurface(image);
    printf("front screen saved as %s\n", file.c_str());
}

using FrontScreen = StartedKit;

TEST_F(FrontScreen, FillBoxClipsAndTakesCornersInEitherOrder) {
    const struct {
        const char* name;
        Box given;
        Box filled;
    } cases[] = {
        {"plain box", {10, 20, 30, 25}, {10, 20, 30, 25}},
        {"corners swapped", {30, 25, 10, 20}, {10, 20, 30, 25}},
        {"x swapped only", {30, 20, 10, 25}, {10, 20, 30, 25}},
        {"whole screen", {0, 0, 640, 480}, {0, 0, 640, 480}},
        {"past every edge", {-50, -60, 700, 500}, {0, 0, 640, 480}},
        {"past the right edge", {500, 0, 660, 20}, {500, 0, 640, 20}},
        {"empty width", {10, 10, 10, 50}, {0, 0, 0, 0}},
        {"empty height", {10, 10, 50, 10}, {0, 0, 0, 0}},
        {"wholly outside", {640, 0, 700, 10}, {0, 0, 0, 0}},
        {"one pixel", {639, 479, 640, 480}, {639, 479, 640, 480}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        FillBox(0, 0, 640, 480, 0, 1);
        FillBox(row.given.x1, row.given.y1, row.given.x2, row.given.y2, int(kInk), 1);
        int wrong = FirstWrongPixel(row.filled);
        EXPECT_EQ(wrong, -1) << "expected the box filled and nothing else; first wrong pixel at ("
                             << wrong % kScreenWidth << ", " << wrong / kScreenWidth << ")";
        if (wrong != -1) SaveFrontScreen(row.name);
    }
}

uint32_t WindowPixelAt(int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(kit.window);
    Uint8 r, g, b;
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    Uint32 value = 0;
    memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// Paints the window's own pixels, as a window whose pixels were lost has them.
void ScribbleOnWindow() {
    SDL_Surface* surface = SDL_GetWindowSurface(kit.window);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0xAB, 0xCD, 0xEF));
}

TEST_F(FrontScreen, PumpBringsChangesToTheWindow) {
    FillBox(0, 0, 640, 480, 0, 1);
    FillBox(100, 120, 140, 140, int(kInk), 1);
    ASSERT_EQ(PumpMessages(), 0);
    ASSERT_NE(SDL_GetWindowSurface(kit.window), nullptr);
    auto pixelAt = WindowPixelAt;
    EXPECT_EQ(pixelAt(100, 120), kInk) << "expected the box's corner in the window";
    EXPECT_EQ(pixelAt(139, 139), kInk) << "expected the box's far corner in the window";
    EXPECT_EQ(pixelAt(140, 139), 0u) << "expected black beside the box";
}

// A redraw copies what differs from what the window was given: a box moved
// on a screen drawn anew leaves its old place and shows at its new one; a
// window that lost its pixels gets all of them again.
TEST_F(FrontScreen, RedrawBringsEveryDifferenceToTheWindow) {
    FillBox(0, 0, 640, 480, 0, 1);
    FillBox(10, 10, 20, 20, int(kInk), 1);
    ASSERT_EQ(PumpMessages(), 0);
    FillBox(0, 0, 640, 480, 0, 1);
    FillBox(600, 400, 610, 410, int(kInk), 1);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(WindowPixelAt(15, 15), 0u) << "expected the box gone from its old place";
    EXPECT_EQ(WindowPixelAt(605, 405), kInk) << "expected the box at its new place";
    ScribbleOnWindow();
    MarkWholeFrontScreenChanged();
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(WindowPixelAt(300, 300), 0u) << "expected every pixel copied to a window that lost them";
    EXPECT_EQ(WindowPixelAt(605, 405), kInk) << "expected the box copied again";
}

// The window at twice the size, as at a display scale of 200 %: every game
// pixel is a solid 2 x 2 block of its colour, after a first copy, after a
// redraw that moves a box, and after the window lost its pixels.
TEST_F(FrontScreen, ScaledWindowShowsEachGamePixelAsASolidBlock) {
    constexpr int kScale = 2;
    SDL_SetWindowMaximumSize(kit.window, kScreenWidth * kScale, kScreenHeight * kScale);
    SDL_SetWindowSize(kit.window, kScreenWidth * kScale, kScreenHeight * kScale);
    frontScreenScale = kScale;
    MarkWholeFrontScreenChanged();
    // Single pixels of differing colours next to each other: any blend or
    // off-by-one shows.
    auto firstWrongBlock = [] {
        const uint32_t* pixels = FrontScreenPixels();
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                for (int k = 0; k < kScale * kScale; ++k) {
                    if (WindowPixelAt(x * kScale + k % kScale, y * kScale + k / kScale) != pixels[y * kScreenWidth + x])
                        return y * kScreenWidth + x;
                }
            }
        }
        return -1;
    };
    auto expectSolidBlocks = [&](const char* when) {
        int wrong = firstWrongBlock();
        EXPECT_EQ(wrong, -1) << when << ": expected every game pixel as a solid " << kScale << "x" << kScale
                             << " block; first wrong at (" << wrong % kScreenWidth << ", " << wrong / kScreenWidth
                             << ")";
    };
    FillBox(0, 0, 640, 480, 0, 1);
    for (int i = 0; i < 40; ++i) FillBox(100 + i, 50 + i % 3, 101 + i, 51 + i % 3, 0x010203 * (i + 1), 1);
    FillBox(639, 479, 640, 480, int(kInk), 1);
    ASSERT_EQ(PumpMessages(), 0);
    expectSolidBlocks("first copy");
    FillBox(0, 0, 640, 480, 0, 1);
    FillBox(600, 400, 610, 410, int(kInk), 1);
    ASSERT_EQ(PumpMessages(), 0);
    expectSolidBlocks("screen drawn anew with a box moved");
    ScribbleOnWindow();
    MarkWholeFrontScreenChanged();
    ASSERT_EQ(PumpMessages(), 0);
    expectSolidBlocks("window that lost its pixels");
    frontScreenScale = 1;
}

TEST(ColourNumbers, ReadInTheDesktopsLayout) {
    const struct {
        int layout;
        int number;
        uint32_t rgb;
    } cases[] = {
        {32, 0xFFFFFF, 0xFFFFFF}, {32, 0xFF0000, 0xFF0000},  {32, 0xF800, 0x00F800},
        {32, 0x7BEF, 0x007BEF},   {32, 0x1FF0000, 0xFF0000}, {32, 0, 0},
        {16, 0xFFFFFF, 0xFFFFFF}, {16, 0xFF0000, 0x000000},  {16, 0xFFFF, 0xFFFFFF},
        {16, 0xF800, 0xFF0000},   {16, 0x7E0, 0x00FF00},     {16, 0x7BEF, 0x7B7D7B},
        {16, 0x1F800, 0xFF0000},  {16, -1, 0xFFFFFF},
    };
    for (const auto& row : cases) {
        SetColourLayout(row.layout);
        uint32_t got = DecodeColourNumber(row.number);
        EXPECT_EQ(got, row.rgb) << row.layout << "-bit, number 0x" << std::hex << row.number
                                << ": expected 0x" << row.rgb << ", got 0x" << got;
    }
    SetColourLayout(32);
}

}  // namespace
}  // namespace kit_test
