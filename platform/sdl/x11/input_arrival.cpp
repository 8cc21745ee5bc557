// The X connection under SDL's X11 driver: sleeping on it, and a thread that
// tells the polling loop when it has something to read.
//
// A look at the socket from the loop (poll with no timeout) is a system call,
// 1 to 4 us on the virtual machines measured, 40 to 150 loop passes: looking
// often enough to read a press within a few tens of microseconds would cost
// the loop a fifth of its rate or more (bench/perf/input_check.c sets the
// ways side by side). The thread costs the loop one load per pass: it
// sleeps in poll() on the socket, sets a flag when data arrives, and sleeps
// again only once the kit has pumped. It never reads the socket and calls no
// Xlib or SDL function; the window, the front screen and the count stay the
// loop's alone.
#include "platform/sdl/seams/input_arrival.h"
#include "platform/sdl/kit_log.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <thread>

namespace {

Display* ourDisplay = nullptr;
// The kit's signal, which the thread raises.
std::atomic<bool>* arrivalSignal = nullptr;
// Wakes the watching thread: to watch again after a pump, or to stop.
int wakeFd = -1;
std::atomic<bool> stopping{false};
// Held by pointer, never by a static object: when Xlib ends the process on
// a lost connection, exit() must not destroy a thread still running, which
// would abort the program.
std::thread* watcher = nullptr;

void WatchConnection(int connection) {
    bool signalled = false;
    for (;;) {
        pollfd fds[2] = {{wakeFd, POLLIN, 0}, {connection, POLLIN, 0}};
        // While the signal is up only the wake counts: the socket stays
        // readable until the kit pumps.
        if (poll(fds, signalled ? 1 : 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (stopping.load()) return;
        if ((fds[0].revents & POLLIN) != 0) {
            uint64_t count;
            if (read(wakeFd, &count, sizeof count) < 0 && errno != EAGAIN) return;
            signalled = false;
        } else if (fds[1].revents != 0) {
            signalled = true;
            arrivalSignal->store(true, std::memory_order_release);
        }
    }
}

void Wake() {
    uint64_t one = 1;
    if (write(wakeFd, &one, sizeof one) < 0) {
        // Only a counter at its limit refuses; the thread is awake then.
    }
}

}  // namespace

bool WatchInputConnection(SDL_Window* window, std::atomic<bool>* signal) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    ourDisplay = info.info.x11.display;
    arrivalSignal = signal;
    wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        KitLog("input is read at each millisecond tick: no event counter for the X connection's watcher");
        return true;
    }
    stopping.store(false);
    // The thread takes no signals: a hang-up or a termination then goes to
    // the kit's own thread and cuts short its sleep on the connection.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    try {
        watcher = new std::thread(WatchConnection, ConnectionNumber(ourDisplay));
    } catch (const std::exception&) {
        KitLog("input is read at each millisecond tick: the X connection's watcher did not start");
        close(wakeFd);
        wakeFd = -1;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return true;
}

void StopWatchingInputConnection() {
    if (watcher != nullptr) {
        stopping.store(true);
        Wake();
        watcher->join();
        delete watcher;
        watcher = nullptr;
    }
    if (wakeFd >= 0) close(wakeFd);
    wakeFd = -1;
    ourDisplay = nullptr;
}

void RearmInputWatch() {
    if (wakeFd >= 0) Wake();
}

bool SleepUntilInputArrives(int timeoutMs) {
    if (ourDisplay == nullptr) return false;
    // Events that Xlib has read already are not on the connection any more.
    if (XEventsQueued(ourDisplay, QueuedAlready) > 0) return true;
    XFlush(ourDisplay);
    pollfd connection{ConnectionNumber(ourDisplay), POLLIN, 0};
    poll(&connection, 1, timeoutMs);
    return true;
}

int PassesBetweenQueueLooks() { return INT_MAX; }

bool InputWaitsInQueue() {
    // Xlib's and XCB's queues, without a system call: events that arrived
    // while a present waited for the server's answer were read off the
    // socket then, and the thread never saw them.
    return ourDisplay != nullptr && XEventsQueued(ourDisplay, QueuedAlready) > 0;
}
