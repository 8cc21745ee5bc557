// What the start screen's whole redraw after a result costs, in its parts:
// filling the screen, drawing its texts and fields, and the pump that brings
// the changes to the window. The result screen and the start screen are drawn
// in turn, as a press on a result screen makes the game do.
// Usage: redraw_cost [ROUNDS], in a directory holding "mashmeter.ini", under
// an X server. Prints the median and p90 of each part in microseconds, of
// the wall clock and of the processor time of the program's own thread (the
// latter leaves out the X server's share and the time other programs took
// the processor: on a busy machine it is the steadier figure).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "measure/font_settings.h"
#include "measure/layout.h"
#include "measure/number_field.h"
#include "platform/kit.h"
#include "records/settings.h"

namespace {

double NowMicros(clockid_t clock = CLOCK_MONOTONIC) {
    timespec now;
    clock_gettime(clock, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

double CpuMicros() { return NowMicros(CLOCK_THREAD_CPUTIME_ID); }

void Text(const layout::TextSpot& spot) { DrawTextAt(spot.x, spot.y, spot.text, Settings.TextCol, 0); }
void Field(const layout::FieldSpot& field, int value) { DrawNumberField(value, field.x, field.y, field.bottom); }

// The texts and fields of the start screen, in the game's order.
void DrawStartTexts() {
    Text(layout::kInstruction);
    Text(layout::kCountLabel);
    Field(layout::kCountField, 0);
    Text(layout::kHiScoreLabel);
    Field(layout::kHiScoreField, 5);
    Text(layout::kTimeLabel);
    Field(layout::kTimeField, 10);
    Text(layout::kResultLabel);
    Field(layout::kResultField, 0);
}

// The fields a result changes.
void DrawResult(int round) {
    Field(layout::kTimeField, 0);
    Field(layout::kCountField, 1000 + round);
    FillBox(100, 50, 260, 70, Settings.BackCol, 1);
    Text(layout::kResultLabel);
    Field(layout::kResultField, 100 + round / 10);
}

struct Part {
    const char* name;
    std::vector<double> micros, cpuMicros;
};

void Report(Part& part) {
    std::sort(part.micros.begin(), part.micros.end());
    std::sort(part.cpuMicros.begin(), part.cpuMicros.end());
    size_t n = part.micros.size();
    printf("%-8s median_us=%.1f p90_us=%.1f cpu_median_us=%.1f cpu_p90_us=%.1f\n", part.name, part.micros[n / 2],
           part.micros[n * 9 / 10], part.cpuMicros[n / 2], part.cpuMicros[n * 9 / 10]);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(10, atoi(argv[1])) : 300;
    SetWindowTitle("mashmeter redraw cost");
    if (InitKit() != 0 || LoadSettings() != 0) {
        fprintf(stderr, "redraw_cost: the kit does not start, or no mashmeter.ini here\n");
        return 1;
    }
    ApplyFontSettings(Settings);
    FillBox(0, 0, 640, 480, Settings.BackCol, 1);
    DrawStartTexts();
    WaitMilliseconds(300);
    Part fill{"fill", {}, {}}, text{"text", {}, {}}, present{"present", {}, {}}, whole{"whole", {}, {}};
    for (int round = 0; round < rounds && PumpMessages() == 0; ++round) {
        DrawResult(round);
        WaitMilliseconds(5);
        double t0 = NowMicros(), c0 = CpuMicros();
        ApplyFontSettings(Settings);
        FillBox(0, 0, 640, 480, Settings.BackCol, 1);
        double t1 = NowMicros(), c1 = CpuMicros();
        DrawStartTexts();
        double t2 = NowMicros(), c2 = CpuMicros();
        if (PumpMessages() != 0) break;
        double t3 = NowMicros(), c3 = CpuMicros();
        fill.micros.push_back(t1 - t0);
        text.micros.push_back(t2 - t1);
        present.micros.push_back(t3 - t2);
        whole.micros.push_back(t3 - t0);
        fill.cpuMicros.push_back(c1 - c0);
        text.cpuMicros.push_back(c2 - c1);
        present.cpuMicros.push_back(c3 - c2);
        whole.cpuMicros.push_back(c3 - c0);
        WaitMilliseconds(5);
    }
    EndKit();
    if (whole.micros.empty()) return 1;
    for (Part* part : {&fill, &text, &present, &whole}) Report(*part);
    return 0;
}
