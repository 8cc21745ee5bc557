/* The Wayland probe client: presses Z through a virtual keyboard
 * (zwp_virtual_keyboard_v1) and reads a box of the output back through
 * wlr-screencopy, so that what is measured is what the compositor shows.
 *
 *   wprobe latency X Y WIDTH HEIGHT COUNT [start]
 *        press Z COUNT times; time each press until the box (output
 *        coordinates, the game's COUNT field) changes. "start": one press
 *        first that starts the run, not timed.
 *
 * The compositor shows a change only with its next output frame, so each
 * time includes the wait for that frame. Results are printed as key=value
 * words on one line, as xprobe's are. The two protocols' interfaces are
 * written out here (only what the probe sends and reads). */
#define _GNU_SOURCE
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "stats.h"

enum { kKeyZ = 44 }; /* evdev's KEY_Z */
enum { kSampleTimeoutMicros = 500000, kReleaseMicros = 20000 };

/* ---- zwp_virtual_keyboard_manager_v1 / zwp_virtual_keyboard_v1 ---- */
extern const struct wl_interface keyboard_interface;
/* One entry per argument of the signature, in order: here "o" is the seat passed in and "n" the
   keyboard to be created. Arguments that are plain numbers or descriptors have NULL in such
   tables. */
static const struct wl_interface* create_keyboard_types[] = {&wl_seat_interface, &keyboard_interface};
static const struct wl_message manager_requests[] = {{"create_virtual_keyboard", "on", create_keyboard_types}};
static const struct wl_interface keyboard_manager_interface = {
    "zwp_virtual_keyboard_manager_v1", 1, 1, manager_requests, 0, NULL};
static const struct wl_interface* no_types[8] = {NULL};
/* A request's opcode is its place in this table, so the order must stay as the protocol has it and
   agree with kKeyboardKeymap and kKeyboardKey. In the signatures u is an unsigned number and h a
   file descriptor. */
static const struct wl_message keyboard_requests[] = {
    {"keymap", "uhu", no_types}, {"key", "uuu", no_types}, {"modifiers", "uuuu", no_types}, {"destroy", "", no_types}};
/* Not static, because the manager's type table above needs its address before this definition,
   through the extern declaration. */
const struct wl_interface keyboard_interface = {"zwp_virtual_keyboard_v1", 1, 4, keyboard_requests, 0, NULL};
enum { kKeyboardKeymap = 0, kKeyboardKey = 1, kCreateKeyboard = 0 };

/* ---- zwlr_screencopy_manager_v1 / zwlr_screencopy_frame_v1 (version 1) ---- */
extern const struct wl_interface frame_interface;
/* Both capture requests share this table: capture_output reads the first three entries,
   capture_output_region all seven. */
static const struct wl_interface* capture_types[] = {&frame_interface, NULL, &wl_output_interface, NULL, NULL, NULL,
                                                     NULL};
static const struct wl_interface* copy_types[] = {&wl_buffer_interface};
static const struct wl_message screencopy_requests[] = {
    {"capture_output", "nio", capture_types}, {"capture_output_region", "nioiiii", capture_types},
    {"destroy", "", no_types}};
static const struct wl_interface screencopy_interface = {
    "zwlr_screencopy_manager_v1", 1, 3, screencopy_requests, 0, NULL};
static const struct wl_message frame_requests[] = {{"copy", "o", copy_types}, {"destroy", "", no_types}};
static const struct wl_message frame_events[] = {
    {"buffer", "uuuu", no_types}, {"flags", "u", no_types}, {"ready", "uuu", no_types}, {"failed", "", no_types}};
const struct wl_interface frame_interface = {"zwlr_screencopy_frame_v1", 1, 2, frame_requests, 4, frame_events};
enum { kCaptureRegion = 1, kFrameCopy = 0, kFrameDestroy = 1 };

/* libwayland picks the handler by the event's opcode, treating this struct as an array of function
   pointers. The members must therefore stay in the order of frame_events, with arguments that
   match each signature after the data and the proxy. */
struct frame_listener {
    void (*buffer)(void*, struct wl_proxy*, uint32_t, uint32_t, uint32_t, uint32_t);
    void (*flags)(void*, struct wl_proxy*, uint32_t);
    void (*ready)(void*, struct wl_proxy*, uint32_t, uint32_t, uint32_t);
    void (*failed)(void*, struct wl_proxy*);
};

static struct {
    struct wl_display* display;
    struct wl_seat* seat;
    struct wl_output* output;
    struct wl_shm* shm;
    struct wl_proxy* keyboard_manager;
    struct wl_proxy* screencopy;
    struct wl_proxy* keyboard;
    /* The capture buffer, made at the first frame's size. */
    struct wl_buffer* buffer;
    uint8_t* pixels;
    size_t size;
    uint32_t stride, height;
    int state; /* 0 waiting, 1 ready, -1 failed */
} w;

static int64_t NowMicros(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

static void Global(void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    (void)data, (void)version;
    /* The first seat and the first output announced are kept and later ones ignored. Binding at
       version 1 keeps the objects to the requests and events that the tables above describe. */
    if (strcmp(interface, "wl_seat") == 0 && !w.seat)
        w.seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, "wl_output") == 0 && !w.output)
        w.output = wl_registry_bind(registry, name, &wl_output_interface, 1);
    else if (strcmp(interface, "wl_shm") == 0)
        w.shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, keyboard_manager_interface.name) == 0)
        w.keyboard_manager = wl_registry_bind(registry, name, &keyboard_manager_interface, 1);
    else if (strcmp(interface, screencopy_interface.name) == 0)
        w.screencopy = wl_registry_bind(registry, name, &screencopy_interface, 1);
}
static void GlobalGone(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data, (void)registry, (void)name;
}
static const struct wl_registry_listener registry_listener = {Global, GlobalGone};

/* A keymap of its own (us layout) for the virtual keyboard, in a memfd. */
static int SendKeymap(void) {
    /* Each step runs only when the one before it worked and otherwise leaves NULL, -1 or 0, so the
       one clean-up path below serves success and a failure at any point. */
    struct xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    struct xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, NULL, XKB_KEYMAP_COMPILE_NO_FLAGS) : NULL;
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : NULL;
    int fd = text ? memfd_create("wprobe-keymap", MFD_CLOEXEC) : -1;
    /* The closing NUL is written and counted too, since an XKB_V1 keymap is passed as a
       NUL-terminated string. */
    size_t size = text ? strlen(text) + 1 : 0;
    int ok = fd >= 0 && write(fd, text, size) == (ssize_t)size;
    if (ok) wl_proxy_marshal(w.keyboard, kKeyboardKeymap, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, (uint32_t)size);
    /* Marshalling has duplicated the descriptor, so this copy can be closed even while the request
       still waits in the send buffer. */
    if (fd >= 0) close(fd);
    free(text);
    if (keymap) xkb_keymap_unref(keymap);
    if (context) xkb_context_unref(context);
    return ok ? 0 : -1;
}

static void SendKey(int down) {
    wl_proxy_marshal(w.keyboard, kKeyboardKey, (uint32_t)(NowMicros() / 1000), (uint32_t)kKeyZ, (uint32_t)down);
    /* The release is followed by a sleep, not by a dispatch, and without the flush it would sit in
       the client's buffer until the next capture. */
    wl_display_flush(w.display);
}

/* Runs inside Capture's dispatch, when the compositor announces the format and size it needs. The
   first frame makes the shared buffer and later ones reuse it, which holds because main asks for
   the same box throughout. A stride of 320 and a height of 20 take 6400 bytes. */
static void FrameBuffer(void* data, struct wl_proxy* frame, uint32_t format, uint32_t width, uint32_t height,
                        uint32_t stride) {
    (void)data;
    if (!w.buffer) {
        w.size = (size_t)stride * height;
        int fd = memfd_create("wprobe-frame", MFD_CLOEXEC);
        if (fd < 0 || ftruncate(fd, (off_t)w.size) != 0) {
            w.state = -1;
            return;
        }
        w.pixels = mmap(NULL, w.size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        struct wl_shm_pool* pool = wl_shm_create_pool(w.shm, fd, (int32_t)w.size);
        w.buffer = wl_shm_pool_create_buffer(pool, 0, (int32_t)width, (int32_t)height, (int32_t)stride, format);
        /* The buffer keeps the memory alive for the compositor and the mapping keeps it for the
           probe, so neither the pool nor the descriptor is needed any longer. */
        wl_shm_pool_destroy(pool);
        close(fd);
        w.stride = stride;
        w.height = height;
    }
    wl_proxy_marshal(frame, kFrameCopy, w.buffer);
}
static void FrameFlags(void* data, struct wl_proxy* frame, uint32_t flags) { (void)data, (void)frame, (void)flags; }
static void FrameReady(void* data, struct wl_proxy* frame, uint32_t hi, uint32_t lo, uint32_t ns) {
    (void)data, (void)frame, (void)hi, (void)lo, (void)ns;
    w.state = 1;
}
static void FrameFailed(void* data, struct wl_proxy* frame) { (void)data, (void)frame, w.state = -1; }
static const struct frame_listener frame_listener = {FrameBuffer, FrameFlags, FrameReady, FrameFailed};

/* Copies the box as the compositor's next output frame shows it. */
static int Capture(int x, int y, int width, int height) {
    /* NULL holds the place of the new frame's id, which the constructor fills in. The 0 after it
       leaves the cursor out of the copy, so a pointer over the box does not count as a change. */
    struct wl_proxy* frame = wl_proxy_marshal_constructor(w.screencopy, kCaptureRegion, &frame_interface, NULL, 0,
                                                          w.output, x, y, width, height);
    if (!frame) return -1;
    wl_proxy_add_listener(frame, (void (**)(void))&frame_listener, NULL);
    w.state = 0;
    /* Dispatching flushes pending requests, then blocks for events. The handlers run in here:
       FrameBuffer asks for the copy, and FrameReady or FrameFailed ends the loop. A lost
       connection ends it as a failure. */
    while (w.state == 0)
        if (wl_display_dispatch(w.display) < 0) w.state = -1;
    /* The request frees the frame in the compositor; wl_proxy_destroy then frees the client's
       handle, which this raw marshalling call leaves alone. */
    wl_proxy_marshal(frame, kFrameDestroy);
    wl_proxy_destroy(frame);
    return w.state == 1 ? 0 : -1;
}

/* Presses Z, captures until the box differs from `shown`, releases Z.
 * Returns the microseconds from the press to the frame that showed the
 * change, or -1 on timeout. */
static int64_t TimeOnePress(int x, int y, int width, int height, uint8_t* shown) {
    /* `shown` must hold w.size bytes with the box as last seen, so a Capture has to have succeeded
       before the first call. */
    int64_t t0 = NowMicros(), seen = -1;
    SendKey(1);
    /* The clock is looked at only between captures: one that starts at 499 ms is still finished,
       and a change it finds counts, with a time that may exceed the limit. */
    while (NowMicros() - t0 < kSampleTimeoutMicros) {
        /* A failed capture gives up on the press at once, and the caller counts it as a timeout
           too. */
        if (Capture(x, y, width, height) != 0) break;
        if (memcmp(shown, w.pixels, w.size) != 0) {
            seen = NowMicros() - t0;
            memcpy(shown, w.pixels, w.size);
            break;
        }
    }
    SendKey(0);
    int64_t until = NowMicros() + kReleaseMicros;
    while (NowMicros() < until) usleep(1000);
    /* A change that came after the limit is taken in here, or the next press would find the box
       already different and report far too short a time. */
    if (seen < 0 && Capture(x, y, width, height) == 0) memcpy(shown, w.pixels, w.size);
    return seen;
}

int main(int argc, char** argv) {
    if (argc < 7 || strcmp(argv[1], "latency") != 0) {
        fprintf(stderr, "usage: wprobe latency X Y WIDTH HEIGHT COUNT [start]\n");
        return 2;
    }
    int x = atoi(argv[2]), y = atoi(argv[3]), width = atoi(argv[4]), height = atoi(argv[5]), count = atoi(argv[6]);
    int start_run = argc > 7 && strcmp(argv[7], "start") == 0;
    w.display = wl_display_connect(NULL);
    if (!w.display) {
        fprintf(stderr, "wprobe: no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(w.display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    /* Global runs inside this round trip, so the check below sees what the compositor has
       announced. */
    wl_display_roundtrip(w.display);
    if (!w.seat || !w.output || !w.shm || !w.keyboard_manager || !w.screencopy || count <= 0 || width <= 0 ||
        height <= 0) {
        fprintf(stderr, "wprobe: the compositor lacks a seat, an output, shm, virtual keyboards or screencopy\n");
        return 1;
    }
    w.keyboard = wl_proxy_marshal_constructor(w.keyboard_manager, kCreateKeyboard, &keyboard_interface, w.seat, NULL);
    if (!w.keyboard || SendKeymap() != 0) return 1;
    /* Waits until the compositor has handled the keymap, so that loading it does not add to the
       time of the first press. */
    wl_display_roundtrip(w.display);
    /* Besides showing that copying works, this first capture sets w.size and w.pixels, which the
       allocation of `shown` and the later comparisons rely on. */
    if (Capture(x, y, width, height) != 0) {
        fprintf(stderr, "wprobe: the compositor did not copy the box\n");
        return 1;
    }
    uint8_t* shown = malloc(w.size);
    Samples samples;
    if (!shown || MakeSamples(&samples, count)) return 1;
    memcpy(shown, w.pixels, w.size);
    /* The starting press updates `shown` as the others do, so the first timed press is compared
       with the box it left. Its own time is printed as start_us, -1 if no change was seen. */
    int64_t first = start_run ? TimeOnePress(x, y, width, height, shown) : 0;
    int timeouts = 0;
    for (int i = 0; i < count; ++i) {
        int64_t us = TimeOnePress(x, y, width, height, shown);
        if (us < 0)
            ++timeouts;
        else
            AddSample(&samples, us);
    }
    PrintLatency(&samples, timeouts, first);
    FreeSamples(&samples);
    free(shown);
    wl_display_disconnect(w.display);
    return samples.count > 0 ? 0 : 1;
}
