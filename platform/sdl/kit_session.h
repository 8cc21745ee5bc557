// The running kit: its window and what the kit knows of it.
#pragma once

#include <cstdint>

struct SDL_Window;

enum class KitPhase {
    Off,      // before InitKit and after EndKit
    Running,  // the window is open
    Closed,   // the window has been closed; every pump says leave
};

// A millisecond no pump ever took place in.
constexpr uint64_t kNeverPumped = UINT64_MAX;

struct KitSession {
    KitPhase phase = KitPhase::Off;
    SDL_Window* window = nullptr;
    // Under the dummy and offscreen video drivers there is no window manager
    // and nothing ever gets the focus: the window counts as active.
    bool headless = false;
    bool focused = false;
    bool minimised = false;
    bool active = false;  // focused (or headless) and not minimised
    // The millisecond in which SDL was last pumped, and the clock serials
    // that PumpMessages and GetPadState saw last.
    uint64_t pumpedMillis = kNeverPumped;
    uint32_t pumpSerial = 0;
    uint32_t padSerial = 0;
};

extern KitSession kit;

// Whether the kit may go ahead without holding: running and active.
inline bool KitActiveNow() { return kit.phase == KitPhase::Running && kit.active; }

// Destroys the window at once and makes every later pump say leave.
void CloseKitWindow(const char* why);
// Recomputes `active` from focus and minimised state; a window that becomes
// active again gets the whole front screen anew.
void UpdateKitActive();

// Copies the front screen's changes to the window; -1 when the window has
// no usable surface.
int PresentToKitWindow();

// Pumps SDL and handles every waiting event.
void PumpKitEvents();

// The same at most once per millisecond: nothing happens when `millis` is
// the millisecond of the previous pump.
inline void PumpKitEventsOnce(uint64_t millis) {
    if (millis == kit.pumpedMillis) return;
    kit.pumpedMillis = millis;
    PumpKitEvents();
}
