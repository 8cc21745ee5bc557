/*
 * Replaces the kit's screen, log and hold with plain memory that tests can set and read. The state
 * is shared by the whole program and outlives a test, so a fixture has to reset it before the font
 * starts.
 */
#include "tests/font/kit_doubles.h"

#include <cstdarg>
#include <cstdio>

#include "platform/sdl/screen/front_screen.h"
#include "platform/sdl/kit_pump.h"
#include "platform/sdl/kit_log.h"

namespace {

uint32_t pixels[kScreenWidth * kScreenHeight];
bool windowOpen = true;

}  // namespace

// A static inside the function is built on first use, so it is ready whatever the order of
// start-up.
std::vector<MarkedBox>& MarkedBoxes() {
    static std::vector<MarkedBox> boxes;
    return boxes;
}

std::vector<std::string>& LoggedLines() {
    static std::vector<std::string> lines;
    return lines;
}

void SetWindowOpen(bool open) { windowOpen = open; }

uint32_t* FrontScreenPixels() { return pixels; }

void MarkFrontScreenChanged(int x1, int y1, int x2, int y2) { MarkedBoxes().push_back({x1, y1, x2, y2}); }

// The font draws no boxes; kit_drawing.cpp, built in beside it, names this.
void FillFrontScreenBox(int, int, int, int, int, int) {}

void SetColourLayout(int) {}

// Keeps the low 24 bits, so -1 gives 0xFFFFFF; the colour layout plays no part.
uint32_t DecodeColourNumber(int colour) { return static_cast<uint32_t>(colour) & 0xFFFFFF; }

bool HoldWhileInactive() { return windowOpen; }

void StartKitLog() { LoggedLines().clear(); }

void KitLog(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    // A line longer than 1023 bytes is stored cut.
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    LoggedLines().push_back(line);
}
