// One measurement: the start screen, the wait for a press, ten seconds of
// polling, and the result.
#include "measure/run.h"

#include <cstdint>

#include "measure/font_settings.h"
#include "measure/layout.h"
#include "measure/number_field.h"
#include "measure/run_rules.h"
#include "platform/kit.h"
#include "records/hiscore.h"
#include "records/settings.h"

int32_t PressCount = 0;
int32_t Score = 0;

namespace {

constexpr int kSecondsShown = 10;
constexpr uint32_t kClockMask = 0x7FFFFFFF;  // the clock keeps 31 bits

// Milliseconds from start to now on the 31-bit clock. Unsigned and masked,
// so a wrap of the clock from 2^31 - 1 to 0 during a run changes nothing.
int ElapsedMs(int start, int now) {
    return static_cast<int>((static_cast<uint32_t>(now) - static_cast<uint32_t>(start)) & kClockMask);
}

int SecondsLeft(int elapsedMs) { return kSecondsShown - elapsedMs / 1000; }

void DrawText(const layout::TextSpot& spot) { DrawTextAt(spot.x, spot.y, spot.text, Settings.TextCol, 0); }

void DrawField(const layout::FieldSpot& field, int value) {
    DrawNumberField(value, field.x, field.y, field.bottom);
}

void FillBackground(const layout::Box& box) { FillBox(box.x1, box.y1, box.x2, box.y2, Settings.BackCol, 1); }

void DrawStartScreen() {
    FillBackground(layout::kScreen);
    DrawText(layout::kInstruction);
    DrawText(layout::kCountLabel);
    DrawField(layout::kCountField, 0);
    DrawText(layout::kHiScoreLabel);
    DrawField(layout::kHiScoreField, HiScore);
    DrawText(layout::kTimeLabel);
    DrawField(layout::kTimeField, kSecondsShown);
    DrawText(layout::kResultLabel);
    DrawField(layout::kResultField, 0);
}

// The polling rate: passes since the previous update. Its box, too, is
// 20 pixels per character, and may reach past the screen's right edge.
void DrawPollingRate(int passes) {
    char text[kFieldTextSize];
    const int length = FormatRate(passes, text);
    const layout::FieldSpot& field = layout::kRateField;
    FillBox(field.x, field.y, field.x + layout::kBoxWidthPerChar * length, field.bottom, Settings.BackCol, 1);
    DrawTextAt(field.x, field.y, text, Settings.TextCol, 0);
}

void DrawResult(int elapsedMs) {
    if (SaveHiScore(Score)) DrawField(layout::kHiScoreField, Score);
    DrawField(layout::kTimeField, SecondsLeft(elapsedMs));
    DrawField(layout::kCountField, PressCount);
    FillBackground(layout::kResultLabelBox);
    DrawText(layout::kResultLabel);
    DrawField(layout::kResultField, Score);
}

}  // namespace

void RunMeasurement() {
    ApplyFontSettings(Settings);
    DrawStartScreen();
    WaitForAnyInput();

    const int start = GetMillisecondCount(0);
    PressCount = 0;
    Score = 0;
    bool held = false;
    int elapsedMs = 0;
    int shownMs = 0;
    int passes = 0;

    if (PumpMessages() == 0) {
        // The hot path: one clock reading, one button reading and one pump per
        // pass; drawing only when the count or the second changes.
        while (elapsedMs < kRunMs) {  // the previous pass's elapsed time
            elapsedMs = ElapsedMs(start, GetMillisecondCount(0));
            const bool heldNow = (GetPadState(kPadKeyboardAndJoypad1) & kPadButton1) != 0;
            if (IsPress(held, heldNow)) {
                ++PressCount;
                DrawField(layout::kCountField, PressCount);
            }
            held = heldNow;
            if (elapsedMs / 1000 != shownMs / 1000) {
                DrawField(layout::kTimeField, SecondsLeft(elapsedMs));
                shownMs = elapsedMs;
                DrawPollingRate(passes);
                passes = 0;
            }
            ++passes;
            Score = static_cast<int32_t>(ScoreOf(PressCount));
            if (PumpMessages() != 0) break;
        }
    }
    DrawResult(elapsedMs);
}
