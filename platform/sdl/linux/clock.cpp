// The millisecond and microsecond clocks on POSIX systems, both from
// CLOCK_MONOTONIC. On x86 processors whose time-stamp counter runs at a fixed
// rate, the millisecond count reads the clock only when the counter says the
// next millisecond may have begun (tick_deadline.h): the counter costs a
// third to a half of the clock on the machines measured.
#include "platform/sdl/seams/clock.h"
#include "platform/sdl/kit_log.h"
#include "platform/sdl/linux/tick_deadline.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define KIT_HAS_CYCLE_COUNTER 1
#else
#define KIT_HAS_CYCLE_COUNTER 0
#endif

namespace {

TickDeadline tick;
uint64_t lastMillis = 0;
bool counterUsed = false;

uint64_t ReadClockNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

#if KIT_HAS_CYCLE_COUNTER
uint64_t ReadCounter() { return __rdtsc(); }

// The "invariant TSC" bit: the counter neither stops in sleep states nor
// follows the processor's frequency.
bool CounterRunsAtFixedRate() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(0x80000000u, &eax, &ebx, &ecx, &edx) == 0 || eax < 0x80000007u) return false;
    if (__get_cpuid(0x80000007u, &eax, &ebx, &ecx, &edx) == 0) return false;
    return (edx & (1u << 8)) != 0;
}

// Some virtual machines trap every read of the counter, which then costs far
// more than the clock. Each is timed a few times, and the quickest round of
// each counts, so that an interruption in one round decides nothing.
bool CounterCheaperThanClock() {
    constexpr int kReads = 64;
    constexpr int kRounds = 8;
    volatile uint64_t sink = 0;
    uint64_t counterBest = UINT64_MAX, clockBest = UINT64_MAX;
    for (int round = 0; round < kRounds; ++round) {
        const uint64_t start = ReadClockNs();
        for (int i = 0; i < kReads; ++i) sink = sink + ReadCounter();
        const uint64_t counterDone = ReadClockNs();
        for (int i = 0; i < kReads; ++i) sink = sink + ReadClockNs();
        const uint64_t clockDone = ReadClockNs();
        counterBest = std::min(counterBest, counterDone - start);
        clockBest = std::min(clockBest, clockDone - counterDone);
    }
    return counterBest < clockBest;
}
#else
uint64_t ReadCounter() { return 0; }
bool CounterRunsAtFixedRate() { return false; }
bool CounterCheaperThanClock() { return false; }
#endif

}  // namespace

void StartMillisecondClock() {
    tick = TickDeadline{};
    counterUsed = CounterRunsAtFixedRate() && CounterCheaperThanClock();
    KitLog(counterUsed
               ? "millisecond clock: CLOCK_MONOTONIC, read when the time-stamp counter says a tick is due"
               : "millisecond clock: CLOCK_MONOTONIC, read on every call");
}

uint64_t ReadClockMicros() { return ReadClockNs() / 1000u; }

uint64_t ReadPassMillis() {
    if (!counterUsed) return ReadClockNs() / 1000000u;
    const uint64_t counter = ReadCounter();
    if (MustReadClock(tick, counter)) {
        const uint64_t ns = ReadClockNs();
        NoteClockRead(tick, counter, ns);
        lastMillis = ns / 1000000u;
    }
    return lastMillis;
}
