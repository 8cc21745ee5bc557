// The input-arrival signal and the looks at the queue, over the system's
// watcher.
#include "platform/sdl/input/input_arrival.h"

#include <climits>

#include "platform/sdl/seams/input_arrival.h"

// Joins the flag raised by the watcher with a countdown that spaces out the looks at the queue;
// without a watcher the countdown restarts at INT_MAX and a look answers false.
std::atomic<bool> inputArrivalSignalled{false};
int callsUntilQueueLook = INT_MAX;

namespace {

bool watching = false;

int CallsUntilNextLook() { return watching ? PassesBetweenQueueLooks() : INT_MAX; }

}  // namespace

void StartWatchingInputArrival(SDL_Window* window) {
    // Cleared before the watcher starts, so a signal raised straight away is kept.
    inputArrivalSignalled.store(false);
    watching = WatchInputConnection(window, &inputArrivalSignalled);
    callsUntilQueueLook = CallsUntilNextLook();
}

void StopWatchingInputArrival() {
    StopWatchingInputConnection();
    watching = false;
    inputArrivalSignalled.store(false);
    callsUntilQueueLook = INT_MAX;
}

void AcknowledgeInputArrival() {
    // Cleared before re-arming, so a signal raised by the re-armed watcher survives.
    inputArrivalSignalled.store(false, std::memory_order_relaxed);
    RearmInputWatch();
}

bool LookAtInputQueue() {
    callsUntilQueueLook = CallsUntilNextLook();
    return watching && InputWaitsInQueue();
}
