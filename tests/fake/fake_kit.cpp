// The scripted kit's state and its implementation of platform/kit.h.
#include "tests/fake/fake_kit.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/kit.h"
#include "records/file_notes.h"

namespace fake {
namespace {

// Each kit function appends its call to one log and answers from the script and a virtual clock,
// all held in the variables below and shared by every caller. Time moves only through the cost of
// clock readings, holds and waits, so a run depends on the script and the order of calls, not on
// real time. Whether the window is closed is worked out from the clock and a latched flag. Reset
// has to install a script before the code under test runs, because it also sizes the flags that
// PumpMessages indexes by hold.
Script script;
std::vector<Call> log;
std::vector<std::string> logLines;
int64_t now = 0;
bool readingUncharged = false;  // a clock reading whose cost is still due
int64_t pumpCalls = 0;
// Latched until Reset. WaitForAnyInput sets it too when the script has run out; a close by
// closeAtTime is not stored here but derived in ClosedAt.
bool closedByPump = false;
bool stuck = false;
std::vector<bool> holdDone;

void Record(const char* name, std::vector<int> ints, std::string text = {}) {
    log.push_back(Call{name, std::move(ints), std::move(text)});
}

// Pays for the latest reading once. With a step of 1, a reading of 5 leaves the clock at 5 until
// the next reading, wait or hold brings it to 6.
void ChargeReading() {
    if (readingUncharged) {
        now += script.clockStep;
        readingUncharged = false;
    }
}

bool ClosedAt(int64_t time) {
    return closedByPump || (script.closeAtTime >= 0 && time >= script.closeAtTime);
}

bool HeldIn(const std::vector<Interval>& intervals, int64_t time) {
    return std::any_of(intervals.begin(), intervals.end(),
                       [time](const Interval& i) { return i.down <= time && time < i.up; });
}

bool AnythingHeld(int64_t time) { return HeldIn(script.pad, time) || HeldIn(script.other, time); }

// The end of the span of held inputs that contains time.
int64_t NextRelease(int64_t time) {
    // Repeats because a release may fall inside an interval already passed over. With pad 5 to 20,
    // other 0 to 10 and time 3, the first pass reaches 10, the second 20, and the third finds
    // nothing. Each move raises time, so the loop ends.
    bool moved = true;
    while (moved) {
        moved = false;
        for (const auto* intervals : {&script.pad, &script.other}) {
            for (const Interval& i : *intervals) {
                if (i.down <= time && time < i.up) {
                    time = i.up;
                    moved = true;
                }
            }
        }
    }
    return time;
}

// The first press at or after time; max when none is scripted.
int64_t NextPress(int64_t time) {
    int64_t next = std::numeric_limits<int64_t>::max();
    for (const auto* intervals : {&script.pad, &script.other}) {
        for (const Interval& i : *intervals) {
            // An interval with up equal to down is never held, so it is no press either.
            if (i.down >= time && i.up > i.down) next = std::min(next, i.down);
        }
    }
    return next;
}

// Moves the clock to target, stopping at the close time if it comes first.
// Returns false when the window closed on the way.
bool AdvanceUnlessClosed(int64_t target) {
    if (script.closeAtTime >= 0 && script.closeAtTime <= target) {
        // The maximum keeps the clock from going back when the close time has already passed. From
        // 50 towards 100 with a close at 80, the clock stops at 80.
        now = std::max(now, script.closeAtTime);
        return false;
    }
    now = target;
    return !ClosedAt(now);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Call& call) {
    out << call.name << "(";
    const char* separator = "";
    for (int value : call.ints) {
        out << separator << value;
        separator = ", ";
    }
    // Text is printed after the ints, whatever its place in the real argument list. These three
    // calls show even an empty text as "", while calls that take no text show none.
    if (!call.text.empty() || call.name == "DrawTextAt" || call.name == "SetWindowTitle" ||
        call.name == "SetDefaultFontFace") {
        out << separator << '"';
        // Unsigned, so that a byte such as 0x82 prints as \x82 and is not sign-extended.
        for (unsigned char c : call.text) {
            if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
                out << static_cast<char>(c);
            } else {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
                out << escaped;
            }
        }
        out << '"';
    }
    return out << ")";
}

void PrintTo(const Call& call, std::ostream* out) { *out << call; }

void Reset(const Script& newScript) {
    script = newScript;
    log.clear();
    now = script.clockStart;
    readingUncharged = false;
    pumpCalls = 0;
    closedByPump = false;
    stuck = false;
    holdDone.assign(script.holds.size(), false);
    logLines.clear();
}

const std::vector<Call>& Log() { return log; }

const std::vector<std::string>& LogLines() { return logLines; }

void KeepLogLine(const char* line) { logLines.push_back(line != nullptr ? line : ""); }

std::vector<Call> LogOf(std::initializer_list<std::string_view> names) {
    std::vector<Call> picked;
    for (const Call& call : log) {
        if (std::find(names.begin(), names.end(), call.name) != names.end()) picked.push_back(call);
    }
    return picked;
}

int64_t CountOf(std::string_view name) {
    return std::count_if(log.begin(), log.end(), [name](const Call& c) { return c.name == name; });
}

// Neither Now nor Closed charges a pending reading: right after a reading, both still go by the
// time it returned.
int64_t Now() { return now; }
bool Closed() { return ClosedAt(now); }
bool Stuck() { return stuck; }

}  // namespace fake

using fake::Record;

int SetScreenMode(int width, int height, int colourBits, int refreshRate) {
    Record("SetScreenMode", {width, height, colourBits, refreshRate});
    return 0;
}

int SetWindowTitle(const char* title) {
    Record("SetWindowTitle", {}, title ? title : "");
    return 0;
}

int ChangeWindowMode(int windowed) {
    Record("ChangeWindowMode", {windowed});
    return 0;
}

int SetWindowIcon(int iconId) {
    Record("SetWindowIcon", {iconId});
    return 0;
}

int InitKit() {
    Record("InitKit", {});
    // Like the real kit, a started kit keeps the files' notes in its log.
    if (fake::script.initKitResult == 0) SetFileNoteSink(fake::KeepLogLine);
    return fake::script.initKitResult;
}

int PumpMessages() {
    using namespace fake;
    Record("PumpMessages", {});
    ++pumpCalls;
    if (script.closeAtPumpCall >= 0 && pumpCalls >= script.closeAtPumpCall) closedByPump = true;
    if (pumpCalls >= kRunawayPumps) {
        stuck = true;
        closedByPump = true;
    }
    // Holds run in script order and one may make the next due: with 100 to 200 and 150 to 250, a
    // pump at 100 returns at 250. A close on the way ends the loop.
    for (size_t i = 0; i < script.holds.size() && !ClosedAt(now); ++i) {
        if (!holdDone[i] && now >= script.holds[i].at) {
            holdDone[i] = true;
            ChargeReading();
            AdvanceUnlessClosed(std::max(now, script.holds[i].until));
        }
    }
    return ClosedAt(now) ? -1 : 0;
}

int WaitMilliseconds(int ms) {
    using namespace fake;
    Record("WaitMilliseconds", {ms});
    ChargeReading();
    now += std::max(ms, 0);  // never shortened, not even by a close
    return 0;
}

// An input already down does not count; it must be released and pressed anew. At 10 with pad 0 to
// 50 and 80 to 90, the clock goes to 50, then 80, and the result is 1. A close gives 0.
int WaitForAnyInput() {
    using namespace fake;
    Record("WaitForAnyInput", {});
    ChargeReading();
    // First until nothing is held, then until something is pressed.
    if (!ClosedAt(now) && AnythingHeld(now)) AdvanceUnlessClosed(NextRelease(now));
    if (ClosedAt(now)) return 0;
    const int64_t press = NextPress(now);
    if (press == std::numeric_limits<int64_t>::max() && script.closeAtTime < 0) {
        stuck = true;
        closedByPump = true;
        return 0;
    }
    // If no press is ahead, press is the maximum, but then a close time is set and stops the clock
    // there.
    return AdvanceUnlessClosed(press) ? 1 : 0;
}

int EndKit() {
    Record("EndKit", {});
    SetFileNoteSink(nullptr);
    return 0;
}

int FillBox(int x1, int y1, int x2, int y2, int colour, int fill) {
    Record("FillBox", {x1, y1, x2, y2, colour, fill});
    return 0;
}

int DrawTextAt(int x, int y, const char* text, int colour, int edgeColour) {
    Record("DrawTextAt", {x, y, colour, edgeColour}, text ? text : "");
    return 0;
}

int SetDefaultFontType(int renderingType) {
    Record("SetDefaultFontType", {renderingType});
    return 0;
}

int SetDefaultFontThickness(int thickness) {
    Record("SetDefaultFontThickness", {thickness});
    return 0;
}

int SetDefaultFontFace(const char* faceName, int characterSet) {
    Record("SetDefaultFontFace", {characterSet}, faceName ? faceName : "");
    return 0;
}

int SetDefaultFontSize(int size) {
    Record("SetDefaultFontSize", {size});
    return 0;
}

int GetPadState(int padType) {
    using namespace fake;
    Record("GetPadState", {padType});
    const bool held = padType == kPadKeyboardAndJoypad1 && HeldIn(script.pad, now);
    return (held ? kPadButton1 : 0) | script.padOtherBits;
}

int GetMillisecondCount(int unused) {
    using namespace fake;
    Record("GetMillisecondCount", {unused});
    ChargeReading();
    readingUncharged = true;
    // Keeps the low 31 bits, so the result is never negative: after 2147483647 a step of 1 reads
    // as 0.
    return static_cast<int>(static_cast<uint64_t>(now) & 0x7FFFFFFFu);
}


