/*
 * Starts the default font afresh for each test and reads back what it drew. SetUp resets the
 * window flag, the log and the marked boxes before the font starts, so whatever the start records
 * belongs to the test. The readers go through FrontScreenPixels, one buffer of 0xRRGGBB values in
 * rows of kScreenWidth.
 */
#include "tests/font/font_test_support.h"

#include <cstdio>
#include <iterator>

#include "measure/layout.h"
#include "platform/kit.h"
#include "platform/sdl/font/default_font.h"
#include "platform/texts_to_draw.h"
#include "platform/sdl/kit_log.h"
#include "tests/font/kit_doubles.h"

const char* const kInstructionText =
    "\x83\x57\x83\x87\x83\x43\x83\x70\x83\x62\x83\x68\x30\x82\xCC\x83\x7B\x83\x5E\x83\x93\x30\x20"
    "\x82\xDC\x82\xBD\x82\xCD\x20\x5A\x83\x4C\x81\x5B\x82\xF0\x98\x41\x8E\xCB\x82\xB5\x82\xC4\x82"
    "\xAD\x82\xBE\x82\xB3\x82\xA2";
const char* const kHiraganaA = "\x82\xA0";
const char* const kPinnedFace = "IPAGothic";

void FontTest::SetUp() {
    SetWindowOpen(true);
    StartKitLog();
    MarkedBoxes().clear();
    // As the game hands them over: the faces are chosen for the game's screen.
    SetTextsToDraw(layout::kDrawnTexts, int(std::size(layout::kDrawnTexts)));
    StartDefaultFont();
    PaintScreen(0);
}

void FontTest::TearDown() { EndDefaultFont(); }

// Each setter takes effect at once, so one call can build up to four fonts; only after the size is
// set does the font match all the arguments. The -1 asks for the default character set.
void FontTest::Apply(int type, int thickness, int size, const char* face) {
    SetDefaultFontType(type);
    SetDefaultFontThickness(thickness);
    SetDefaultFontFace(face, -1);
    SetDefaultFontSize(size);
}

void PaintScreen(uint32_t rgb) {
    uint32_t* pixels = FrontScreenPixels();
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) pixels[i] = rgb;
}

uint32_t PixelAt(int x, int y) { return FrontScreenPixels()[y * kScreenWidth + x]; }

// x2 and y2 are excluded, so {0, 0, 640, 0} counts nothing. The corners must lie on the screen,
// since PixelAt checks no bounds.
int CountOtherThan(uint32_t rgb, Region region) {
    int count = 0;
    for (int y = region.y1; y < region.y2; ++y) {
        for (int x = region.x1; x < region.x2; ++x) count += PixelAt(x, y) != rgb;
    }
    return count;
}

std::set<int> ChannelValues(Region region, int shift) {
    std::set<int> values;
    for (int y = region.y1; y < region.y2; ++y) {
        // The shift binds before the mask: 0x123456 >> 8 & 0xFF gives 0x34.
        for (int x = region.x1; x < region.x2; ++x) values.insert(PixelAt(x, y) >> shift & 0xFF);
    }
    return values;
}

// If the file can't be opened, the returned text says so in place of the path, so a failure
// message can stream it either way.
std::string SaveScreen(const std::string& name) {
    std::string path = ::testing::TempDir() + name + ".ppm";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return "(could not write " + path + ")";
    std::fprintf(file, "P6\n%d %d\n255\n", kScreenWidth, kScreenHeight);
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
        uint32_t p = FrontScreenPixels()[i];
        unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, file);
    }
    std::fclose(file);
    return path;
}
