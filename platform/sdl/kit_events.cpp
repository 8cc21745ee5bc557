// Pumping SDL and sorting its events out to the window, input and joypads.
#include "platform/sdl/screen/front_screen_present.h"
#include "platform/sdl/seams/hang_up.h"
#include "platform/sdl/seams/instance_lock.h"
#include "platform/sdl/input/joypads.h"
#include "platform/sdl/input/kit_input.h"
#include "platform/sdl/kit_log.h"
#include "platform/sdl/kit_session.h"
#include "platform/sdl/kit_window.h"
#include "platform/sdl/seams/input_arrival.h"
#include "platform/sdl/seams/counted_key.h"
#include "platform/sdl/seams/window_errors.h"

#include <SDL.h>

KitSession kit;

namespace {

void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            CloseKitWindow("the window was closed");
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            kit.focused = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            kit.focused = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            kit.minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            kit.minimised = false;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // The player never sees another window's pixels in ours: an
            // exposed window gets the front screen at once, even while it
            // is inactive and the kit holds.
            MarkWholeFrontScreenChanged();
            if (kit.phase == KitPhase::Running) PresentToKitWindow();
            break;
        case SDL_WINDOWEVENT_LEAVE:
            ForgetPointerPosition();
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            FollowDisplayScale(kit.window);
            break;
        default:
            break;
    }
    UpdateKitActive();
}

bool IsAltF4(const SDL_KeyboardEvent& key) {
    return key.keysym.scancode == SDL_SCANCODE_F4 && (key.keysym.mod & KMOD_ALT) != 0;
}

void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            CloseKitWindow("a quit request arrived");
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
            // The system's close shortcut, for desktops where no window
            // manager takes it first.
            if (event.key.repeat == 0 && IsAltF4(event.key)) {
                CloseKitWindow("Alt+F4 was pressed");
                break;
            }
            HandleInputEvent(event);
            NoteInputForWait(kit.active);
            break;
        case SDL_KEYUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleInputEvent(event);
            NoteInputForWait(kit.active);
            break;
        case SDL_SYSWMEVENT:
            HandleCountedKeyEvent(event);
            if (WindowDestroyedFromOutside(event, kit.window))
                CloseKitWindow("the window was destroyed by another program");
            break;
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            HandleJoypadEvent(event);
            NoteInputForWait(kit.active);
            break;
        default:
            break;
    }
}

}  // namespace

void CloseKitWindow(const char* why) {
    if (kit.phase != KitPhase::Running) return;
    KitLog("%s; the window closes", why);
    // The player sees no game from now on, whatever wait is still running:
    // a copy started now may run. The lock goes first: taking the window
    // away may wait on the window system (Wine without a window manager
    // holds the hide for seconds).
    FreeInstanceLock();
    kit.phase = KitPhase::Closed;
    kit.active = false;
    SDL_DestroyWindow(kit.window);
    kit.window = nullptr;
}

int PresentToKitWindow() {
    // A press that arrives while the present waits for the X server is read
    // into Xlib's queue then, where the connection's watcher cannot see it:
    // the next pass looks there.
    LookAtInputQueueNextCall();
    return PresentFrontScreen(kit.window);
}

void UpdateKitActive() {
    bool wasActive = kit.active;
    kit.active = kit.phase == KitPhase::Running && (kit.focused || kit.headless) && !kit.minimised;
    if (kit.active && !wasActive) MarkWholeFrontScreenChanged();
}

void PumpKitEvents() {
    if (kit.phase != KitPhase::Running) return;
    if (HangUpArrived()) {
        CloseKitWindow("a hang-up (SIGHUP) arrived");
        return;
    }
    // Joysticks are updated here, not inside every SDL_PumpEvents.
    SDL_JoystickUpdate();
    SDL_PumpEvents();
    // What the connection held is read now: its watcher may look again.
    if (inputArrivalSignalled.load(std::memory_order_relaxed)) AcknowledgeInputArrival();
    AnswerRefusedCopies();
    SDL_Event batch[64];
    int count;
    do {
        count = SDL_PeepEvents(batch, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (int i = 0; i < count; ++i) HandleEvent(batch[i]);
    } while (count == 64);
}
