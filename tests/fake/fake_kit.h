// The scripted kit: every operation of platform/kit.h, driven by a script and
// recording each call, so tests can run a measurement or the whole program
// and assert on what it did.
//
// Time is a virtual millisecond count. Each GetMillisecondCount returns it
// (kept to 31 bits, as the real clock) and costs clockStep ms, charged just
// before the next call that looks at the time; so consecutive readings rise by
// clockStep, and GetPadState sees the time of the latest reading. The waits
// and holds move the clock on by what they last.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace fake {

// One kit call: its name, its int arguments in order, its text argument.
struct Call {
    std::string name;
    std::vector<int> ints;
    std::string text;
    bool operator==(const Call&) const = default;
};
// Prints text bytes outside printable ASCII as \xNN.
std::ostream& operator<<(std::ostream& out, const Call& call);
void PrintTo(const Call& call, std::ostream* out);

// Held from down (included) to up (excluded), in virtual milliseconds.
struct Interval {
    int64_t down;
    int64_t up;
};

// While the window is inactive the kit holds inside PumpMessages: the first
// PumpMessages at or after time `at` returns only at time `until`.
struct Hold {
    int64_t at;
    int64_t until;
};

struct Script {
    int initKitResult = 0;
    int64_t clockStart = 0;  // virtual time at Reset
    int64_t clockStep = 1;   // ms that each clock reading costs
    // Z / first joypad button: bit kPadButton1 of GetPadState while held.
    std::vector<Interval> pad;
    // Any other key or button: ends WaitForAnyInput, never read as the bit.
    std::vector<Interval> other;
    int padOtherBits = 0;  // bits GetPadState always sets besides kPadButton1
    // The window closes at the closeAtPumpCall-th PumpMessages (1-based), or
    // at virtual time closeAtTime, whichever comes first; -1: never.
    int64_t closeAtPumpCall = -1;
    int64_t closeAtTime = -1;
    std::vector<Hold> holds;
};

// Starts afresh: the script, the clock, an empty call log, the window open.
void Reset(const Script& script);

const std::vector<Call>& Log();
// The notes of the files (why one was refused or not written) that reached
// the kit's log since Reset; kept out of the call log.
const std::vector<std::string>& LogLines();
// The logged calls with one of the given names, in order.
std::vector<Call> LogOf(std::initializer_list<std::string_view> names);
// How many calls of that name were logged.
int64_t CountOf(std::string_view name);

int64_t Now();  // the virtual time
bool Closed();  // whether the window has been closed
// True once the script ran out: a WaitForAnyInput found neither an input nor
// a close ahead, or PumpMessages was called kRunawayPumps times. The fake then
// closes the window so that the code under test ends instead of hanging.
bool Stuck();
inline constexpr int64_t kRunawayPumps = 1000000;

}  // namespace fake
