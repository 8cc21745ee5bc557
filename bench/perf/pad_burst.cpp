// Joypad presses through the whole game path: a virtual joystick plugged into
// the SDL kit, and one real measurement run counting them.
//
//   pad_burst COUNT PERIOD_US HOLD_US
//
// Runs in a directory holding "mashmeter.ini" (the run writes "HiScore.dat"
// there). The main thread opens the kit and calls RunMeasurement, exactly as
// the game does; a second thread presses the joystick's first button COUNT
// times on a fixed beat scheduled on absolute times, the first press starting
// the run. Prints what was sent, what the run counted and the best score.
//
// SDL's virtual joystick holds only a current state, which SDL reads when the
// kit updates joysticks; a real device queues every change. So that no change
// is lost before the kit can see it, each change waits until SDL has turned
// the previous one into an event (as a device's queue would), and a press
// keeps 2 ms after the release before it, as on the keyboard.
#include <SDL.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "measure/run.h"
#include "platform/kit.h"
#include "records/hiscore.h"
#include "records/settings.h"

namespace {

int64_t NowMicros() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void SleepUntilMicros(int64_t when) {
    timespec ts{static_cast<time_t>(when / 1000000), static_cast<long>(when % 1000000) * 1000};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

struct Beat {
    int count;
    int64_t period, hold;
};

constexpr int64_t kMinReleaseGapMicros = 2000;
constexpr int64_t kEventWaitMicros = 100000;

std::atomic<int> pressesSent{0};
std::atomic<int64_t> worstLateMicros{0};
std::atomic<int> buttonDowns{0}, buttonUps{0};

// Runs inside SDL's joystick update, on the kit's thread.
int CountButtonEvents(void*, SDL_Event* event) {
    if (event->type == SDL_JOYBUTTONDOWN && event->jbutton.button == 0) buttonDowns.fetch_add(1);
    if (event->type == SDL_JOYBUTTONUP && event->jbutton.button == 0) buttonUps.fetch_add(1);
    return 1;
}

// Waits until SDL has seen `expected` events of a kind; false on timeout.
bool AwaitEvents(const std::atomic<int>& seen, int expected) {
    const int64_t giveUp = NowMicros() + kEventWaitMicros;
    while (seen.load() < expected) {
        if (NowMicros() > giveUp) return false;
        SleepUntilMicros(NowMicros() + 50);
    }
    return true;
}

void NoteLateness(int64_t due) {
    const int64_t late = NowMicros() - due;
    if (late > worstLateMicros.load()) worstLateMicros.store(late);
}

// Presses and releases button 0 on the beat. The joystick's state is read by
// the kit whenever it pumps SDL; setting it from this thread is safe, SDL
// locks its joysticks for it.
void PressOnBeat(SDL_Joystick* stick, Beat beat, int64_t firstPress) {
    int64_t released = 0;
    for (int i = 0; i < beat.count; ++i) {
        int64_t down = firstPress + beat.period * i;
        if (down < released + kMinReleaseGapMicros) down = released + kMinReleaseGapMicros;
        SleepUntilMicros(down);
        NoteLateness(firstPress + beat.period * i);
        SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED);
        AwaitEvents(buttonDowns, i + 1);
        SleepUntilMicros(down + beat.hold);
        SDL_JoystickSetVirtualButton(stick, 0, SDL_RELEASED);
        released = NowMicros();
        AwaitEvents(buttonUps, i + 1);
        pressesSent.fetch_add(1);
    }
}

// There is no window manager under Xvfb: give the kit's window the focus, as
// a player's click would, so that the kit does not hold.
void FocusKitWindow() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id)) {
            SDL_RaiseWindow(window);
            SDL_SetWindowInputFocus(window);
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: pad_burst COUNT PERIOD_US HOLD_US\n", stderr);
        return 2;
    }
    const Beat beat{std::atoi(argv[1]), std::atoll(argv[2]), std::atoll(argv[3])};
    if (beat.count <= 0 || beat.hold <= 0 || beat.period <= beat.hold) return 2;
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");

    SetScreenMode(640, 480, 16, 60);
    SetWindowTitle("pad_burst");
    ChangeWindowMode(1);
    if (InitKit() != 0) {
        std::fputs("pad_burst: the kit did not start\n", stderr);
        return 1;
    }
    if (LoadSettings() != 0) {
        std::fputs("pad_burst: no readable mashmeter.ini here\n", stderr);
        EndKit();
        return 1;
    }
    LoadHiScore();
    const int stick = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    SDL_Joystick* handle = stick < 0 ? nullptr : SDL_JoystickOpen(stick);
    if (!handle) {
        std::fprintf(stderr, "pad_burst: no virtual joystick: %s\n", SDL_GetError());
        EndKit();
        return 1;
    }
    SDL_AddEventWatch(CountButtonEvents, nullptr);
    FocusKitWindow();
    // Let the kit see the focus and the new joystick before the first press.
    const int64_t settle = NowMicros() + 300000;
    while (NowMicros() < settle && PumpMessages() == 0) SleepUntilMicros(NowMicros() + 1000);

    std::thread presser(PressOnBeat, handle, beat, NowMicros() + 200000);
    RunMeasurement();
    presser.join();
    std::printf("sent=%d counted=%d hiscore=%d sdl_downs=%d worst_late_us=%lld\n", pressesSent.load(),
                PressCount, HiScore, buttonDowns.load(), static_cast<long long>(worstLateMicros.load()));
    SDL_JoystickClose(handle);
    SDL_JoystickDetachVirtual(stick);
    EndKit();
    return 0;
}
