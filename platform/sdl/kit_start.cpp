// InitKit and EndKit: the kit's start, undone step by step on failure.
#include "platform/kit.h"

#include <SDL.h>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/sdl/font/default_font.h"
#include "platform/sdl/input/input_arrival.h"
#include "platform/sdl/input/joypads.h"
#include "platform/sdl/input/kit_input.h"
#include "platform/sdl/input/pass_clock.h"
#include "platform/sdl/kit_config.h"
#include "platform/sdl/kit_hints.h"
#include "platform/sdl/kit_log.h"
#include "platform/sdl/kit_session.h"
#include "platform/sdl/kit_window.h"
#include "platform/sdl/run_tally.h"
#include "platform/sdl/screen/front_screen.h"
#include "platform/sdl/screen/front_screen_present.h"
#include "platform/sdl/seams/counted_key.h"
#include "platform/sdl/seams/hang_up.h"
#include "platform/sdl/seams/instance_lock.h"
#include "platform/sdl/seams/session_bus.h"
#include "platform/sdl/seams/window_errors.h"
#include "platform/sdl/seams/window_manager.h"

namespace {

// A file-size limit (`ulimit -f`, a quota) ends a program at its first write
// past the limit, unless the signal is ignored: then the write fails, the
// failure is noted in the log where the log can still grow, and the game
// goes on.
void KeepFileSizeLimitFromEndingTheGame() {
#ifdef SIGXFSZ
    signal(SIGXFSZ, SIG_IGN);
#endif
}

bool IsHeadlessDriver(const char* driver) {
    return driver != nullptr && (strcmp(driver, "dummy") == 0 || strcmp(driver, "offscreen") == 0);
}

// SDL falls back to its offscreen driver when no display can be reached; a
// window nobody can see is only wanted when that driver was asked for.
bool DriverWasAskedFor(const char* driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked == nullptr) asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked != nullptr && strstr(asked, driver) != nullptr;
}

// The colour layout from the desktop's pixels. -1 for a packed 24-bit desktop.
int ReadDesktopLayout() {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        KitLog("start failed: the desktop's display mode is unknown: %s", SDL_GetError());
        return -1;
    }
    KitLog("desktop %dx%d, pixel format %s, %d bits in %d bytes", mode.w, mode.h,
           SDL_GetPixelFormatName(mode.format), int(SDL_BITSPERPIXEL(mode.format)),
           int(SDL_BYTESPERPIXEL(mode.format)));
    if (SDL_BYTESPERPIXEL(mode.format) == 3) {
        KitLog("start failed: the desktop runs at 24 bits per pixel");
        return -1;
    }
    int layout = SDL_BYTESPERPIXEL(mode.format) == 2 ? 16 : 32;
    KitLog("colour numbers are read as %s", layout == 16 ? "5-6-5" : "0xRRGGBB");
    return layout;
}

int FailStart() {
    // Nothing of this copy reaches the player: a copy started now may run,
    // however long the window takes to go.
    FreeInstanceLock();
    StopWatchingInputArrival();
    StopCountedKeyEvents();
    CloseAllJoypads();
    if (kit.window != nullptr) SDL_DestroyWindow(kit.window);
    kit = KitSession{};
    SDL_Quit();
    StopCatchingWindowErrors();
    EndKitLog();
    return -1;
}

// The single-instance lock comes first: a refused copy opens nothing. true
// when this copy may start; why then holds what the lock noted, if
// anything. A refused or failed start has logged its reason.
bool TakeLockOrRefuse(const KitConfig& config, char* why, size_t whySize) {
    switch (TakeInstanceLock(config.title, why, whySize)) {
        case LockResult::Taken:
            return true;
        case LockResult::HeldElsewhere: {
            // The player started the program again: show the running copy.
            // Its log stays as it is; this copy only adds its line.
            char what[300] = "";
            RaiseRunningCopy(config.title, what, sizeof what);
            char line[400];
            snprintf(line, sizeof line, "start refused: another copy of the program is running; %s", what);
            AppendKitLogOnce(line);
            return false;
        }
        case LockResult::Failed:
            StartKitLog();
            KitLog("start failed: %s", why);
            EndKitLog();
            return false;
    }
    return false;
}

// SDL's video and input on a display someone can see, and the colour layout
// of the desktop. false, logged, when any of it fails.
bool StartVideo(const KitConfig& config) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        KitLog("start failed: SDL cannot start video and input: %s", SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    kit.headless = IsHeadlessDriver(driver);
    KitLog("video driver %s", driver != nullptr ? driver : "(none)");
    if (kit.headless && !DriverWasAskedFor(driver)) {
        KitLog("start failed: no display can be reached");
        return false;
    }
    if (kit.headless) KitLog("no window manager under this driver: the window counts as active");
    ChooseWindowSurface(driver);
    int layout = ReadDesktopLayout();
    if (layout < 0) return false;
    SetColourLayout(layout);
    KitLog("asked for %d bits at %d Hz; the desktop's layout is used", config.colourBits, config.refreshRate);
    return true;
}

// The window and its first frame. false, logged, when either fails.
bool OpenWindowWithFirstFrame(const KitConfig& config) {
    kit.window = OpenKitWindow(config);
    if (kit.window == nullptr) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(kit.window);
    if (surface == nullptr) {
        KitLog("start failed: the window has no drawing surface: %s", SDL_GetError());
        return false;
    }
    KitLog("window surface %s", SDL_GetPixelFormatName(surface->format->format));
    // The first frame, in the background colour, goes out at once: a Wayland
    // compositor maps a window only once it has drawn, and no window manager
    // should show garbage while the program loads its settings.
    memset(FrontScreenPixels(), 0, sizeof(uint32_t) * kScreenWidth * kScreenHeight);
    MarkWholeFrontScreenChanged();
    if (PresentToKitWindow() != 0) KitLog("the first frame did not reach the window: %s", SDL_GetError());
    LogWhereTheWindowIs(kit.window);
    return true;
}

// Input from the open window: keys, pointer, the counted key, the arrival
// watch and the joypads, and the window's state as the kit starts.
void StartInput() {
    SDL_StopTextInput();
    SDL_ShowCursor(SDL_ENABLE);
    SDL_DisableScreenSaver();
    ResetInputState();
    StartCountedKeyEvents(kit.window);
    StartWatchingInputArrival(kit.window);
    OpenJoypadsPresent();
    Uint32 flags = SDL_GetWindowFlags(kit.window);
    kit.focused = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
    kit.minimised = (flags & SDL_WINDOW_MINIMIZED) != 0;
}

}  // namespace

int InitKit() {
    if (kit.phase != KitPhase::Off) return -1;
    const KitConfig& config = CurrentKitConfig();
    KeepFileSizeLimitFromEndingTheGame();
    char why[512] = "";
    if (!TakeLockOrRefuse(config, why, sizeof why)) return -1;
    StartKitLog();
    KitLog("kit starting, SDL %d.%d.%d", SDL_MAJOR_VERSION, SDL_MINOR_VERSION, SDL_PATCHLEVEL);
    if (why[0] != '\0') KitLog("single-instance lock: %s", why);
    SetHintsBeforeStart();
    KeepSessionBusFromStarting();
    // SDL makes SIGTERM and SIGINT a quit request; a hang-up ends the game
    // the same way.
    CatchHangUp();
    CatchWindowErrors();
    if (!StartVideo(config) || !OpenWindowWithFirstFrame(config)) return FailStart();
    StartInput();
    kit.phase = KitPhase::Running;
    UpdateKitActive();
    StartDefaultFont();
    StartMillisecondClock();
    KitLog("kit started");
    return 0;
}

int EndKit() {
    if (kit.phase == KitPhase::Off) return 0;
    EndRunTally(passReading);
    // Already free when the window was closed; otherwise the end is decided
    // here, before anything that may wait on the window system.
    FreeInstanceLock();
    StopWatchingInputArrival();
    StopCountedKeyEvents();
    EndDefaultFont();
    CloseAllJoypads();
    if (kit.window != nullptr) SDL_DestroyWindow(kit.window);
    SDL_EnableScreenSaver();
    kit = KitSession{};
    SDL_Quit();
    StopCatchingWindowErrors();
    KitLog("kit ended");
    EndKitLog();
    return 0;
}
