// Start-up, the main loop that repeats measurements, and shut-down.
#include "app/program.h"

#include "measure/run.h"
#include "platform/kit.h"
#include "records/hiscore.h"
#include "records/settings.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kColourBits = 16;
constexpr int kRefreshRate = 60;
constexpr const char* kWindowTitle = "mashmeter.exe";
constexpr int kWindowed = 1;
constexpr int kWindowIcon = 256;
constexpr int kPauseAfterRunMs = 1000;

}  // namespace

int RunProgram() {
    SetScreenMode(kScreenWidth, kScreenHeight, kColourBits, kRefreshRate);
    SetWindowTitle(kWindowTitle);
    ChangeWindowMode(kWindowed);
    SetWindowIcon(kWindowIcon);
    // A failed start leaves no window: nothing to undo.
    if (InitKit() == -1) return -1;
    if (LoadSettings() == -1) {
        EndKit();
        return -1;
    }
    LoadHiScore();

    // Closing the window is the only way out; every wait then ends.
    while (PumpMessages() == 0) {
        RunMeasurement();
        // Presses during the pause do nothing; the result stays on screen
        // until the player releases everything and presses again.
        WaitMilliseconds(kPauseAfterRunMs);
        WaitForAnyInput();
    }
    EndKit();
    return 0;
}
