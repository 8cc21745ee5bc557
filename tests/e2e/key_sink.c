/* Another client's window for the end-to-end tests: it takes the focus when
 * the test gives it, counts the presses of Z it receives, and grabs the
 * keyboard on request. Commands come one per line on stdin; each is
 * answered with one line on stdout:
 *   grab      XGrabKeyboard on its window    -> "grab STATUS" (0: GrabSuccess)
 *   ungrab    XUngrabKeyboard                -> "ungrab"
 *   count     presses of Z received so far   -> "z N"
 *   keys SEQ  through XTest, for each letter of SEQ: d presses Z, u
 *             releases it, each followed by 10 ms -> "keys"
 * It prints "window ID" once its window is mapped and ends at end of input.
 * The key is held too briefly in the tests for X's auto-repeat to start.
 * Usage: key_sink X Y WIDTH HEIGHT */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static Display* display;
static Window window;
static KeyCode zKey;
static long zPresses;

static void HandleEvents(void) {
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        /* Every KeyPress: the tests hold no key long enough to repeat, and
         * a release may have gone to another window. */
        if (event.type == KeyPress && event.xkey.keycode == zKey) ++zPresses;
    }
}

static void Answer(const char* command) {
    if (strcmp(command, "grab") == 0) {
        int status = XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        printf("grab %d\n", status);
    } else if (strcmp(command, "ungrab") == 0) {
        XUngrabKeyboard(display, CurrentTime);
        XSync(display, False);
        printf("ungrab\n");
    } else if (strncmp(command, "keys ", 5) == 0) {
        const struct timespec pause = {0, 10 * 1000 * 1000};
        for (const char* key = command + 5; *key != '\0'; ++key) {
            XTestFakeKeyEvent(display, zKey, *key == 'd', CurrentTime);
            XSync(display, False);
            nanosleep(&pause, NULL);
        }
        printf("keys\n");
    } else if (strcmp(command, "count") == 0) {
        XSync(display, False);
        HandleEvents();
        printf("z %ld\n", zPresses);
    } else {
        printf("unknown %s\n", command);
    }
    fflush(stdout);
}

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: key_sink X Y WIDTH HEIGHT\n");
        return 2;
    }
    display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "key_sink: no display\n");
        return 1;
    }
    zKey = XKeysymToKeycode(display, XK_z);
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), atoi(argv[1]), atoi(argv[2]),
                                 (unsigned)atoi(argv[3]), (unsigned)atoi(argv[4]), 0, 0,
                                 WhitePixel(display, DefaultScreen(display)));
    XStoreName(display, window, "key sink");
    XSizeHints hints = {0};
    hints.flags = USPosition | USSize;
    hints.x = atoi(argv[1]);
    hints.y = atoi(argv[2]);
    XSetWMNormalHints(display, window, &hints);
    XSelectInput(display, window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) break;
    }
    printf("window %lu\n", (unsigned long)window);
    fflush(stdout);

    char line[256];
    size_t used = 0;
    for (;;) {
        struct pollfd fds[2] = {{0, POLLIN, 0}, {ConnectionNumber(display), POLLIN, 0}};
        HandleEvents();
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) HandleEvents();
        if (!fds[0].revents) continue;
        ssize_t got = read(0, line + used, sizeof line - 1 - used);
        if (got <= 0) break;
        used += (size_t)got;
        char* end;
        while ((end = memchr(line, '\n', used)) != NULL) {
            *end = '\0';
            Answer(line);
            size_t rest = used - (size_t)(end + 1 - line);
            memmove(line, end + 1, rest);
            used = rest;
        }
        if (used == sizeof line - 1) used = 0;
    }
    XCloseDisplay(display);
    return 0;
}
