/* Which route should the counted key take from the X server? One window,
 * pumped once per millisecond tick in a busy loop as the kit pumps, counts
 * presses of Z through one route:
 *
 *   key_route sdl    SDL's key-down events, auto-repeat left out
 *   key_route syswm  X's own KeyPress/KeyRelease, handed on by SDL as
 *                    window-system events (a KeyPress while down: repeat)
 *   key_route xi2    XInput 2 raw key events, selected on the root window
 *
 * Exits when the window is closed and prints the presses counted and the
 * loop's passes per second over its life. */
#define _GNU_SOURCE
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XInput2.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

static int route_sdl, route_syswm, route_xi2;
static int xi_opcode;
static unsigned z_keycode = 52;
static int z_down;
static long presses;

static uint64_t NowMicros(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000000u + (uint64_t)ts.tv_nsec / 1000u;
}

static void ZChange(int down) {
    if (down && !z_down) ++presses;
    z_down = down;
}

/* XInput 2's event data lives only while SDL hands the event on. */
static int WatchRaw(void* unused, SDL_Event* e) {
    (void)unused;
    if (e->type != SDL_SYSWMEVENT || e->syswm.msg->subsystem != SDL_SYSWM_X11) return 1;
    XGenericEventCookie* cookie = &e->syswm.msg->msg.x11.event.xcookie;
    if (cookie->type != GenericEvent || cookie->extension != xi_opcode || !cookie->data) return 1;
    const XIRawEvent* raw = cookie->data;
    if ((unsigned)raw->detail != z_keycode) return 1;
    if (cookie->evtype == XI_RawKeyPress) ZChange(1);
    if (cookie->evtype == XI_RawKeyRelease) ZChange(0);
    return 1;
}

static int StartXi2(Display* dpy) {
    int event, error, major = 2, minor = 2;
    if (!XQueryExtension(dpy, "XInputExtension", &xi_opcode, &event, &error)) return -1;
    if (XIQueryVersion(dpy, &major, &minor) != Success) return -1;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {0};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask = {XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(dpy, DefaultRootWindow(dpy), &mask, 1);
    XFlush(dpy);
    SDL_AddEventWatch(WatchRaw, NULL);
    return 0;
}

static void Handle(const SDL_Event* e, int* running) {
    if (e->type == SDL_QUIT) *running = 0;
    if (route_sdl && (e->type == SDL_KEYDOWN || e->type == SDL_KEYUP) && !e->key.repeat &&
        e->key.keysym.scancode == SDL_SCANCODE_Z)
        ZChange(e->type == SDL_KEYDOWN);
    if (route_syswm && e->type == SDL_SYSWMEVENT && e->syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent* x = &e->syswm.msg->msg.x11.event;
        if ((x->type == KeyPress || x->type == KeyRelease) && x->xkey.keycode == z_keycode)
            ZChange(x->type == KeyPress);
    }
}

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    route_sdl = strcmp(argv[1], "sdl") == 0;
    route_syswm = strcmp(argv[1], "syswm") == 0;
    route_xi2 = strcmp(argv[1], "xi2") == 0;
    if (!route_sdl && !route_syswm && !route_xi2) return 2;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("key_route", 0, 0, 640, 480, 0);
    if (!window) return 1;
    SDL_StopTextInput();
    SDL_FillRect(SDL_GetWindowSurface(window), NULL, 0);
    SDL_UpdateWindowSurface(window);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 1;
    z_keycode = XKeysymToKeycode(info.info.x11.display, XK_z);
    if (!route_sdl) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    if (route_xi2 && StartXi2(info.info.x11.display) != 0) return 1;

    uint64_t start = NowMicros(), pumped = 0;
    long passes = 0;
    int running = 1;
    SDL_Event batch[64];
    while (running) {
        uint64_t tick = NowMicros() / 1000u;
        if (tick != pumped) {
            pumped = tick;
            SDL_JoystickUpdate();
            SDL_PumpEvents();
            int n;
            do {
                n = SDL_PeepEvents(batch, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
                for (int i = 0; i < n; ++i) Handle(&batch[i], &running);
            } while (n == 64);
        }
        ++passes;
    }
    double seconds = (NowMicros() - start) / 1e6;
    printf("route=%s presses=%ld passes_per_s=%.0f\n", argv[1], presses, passes / seconds);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
