#include "report/history_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "records/run_history.h"
#include "report/page/calendar.h"
#include "report/run_figures.h"

namespace {

// The game reads its input at most once per millisecond tick, so a run of
// kRunMs milliseconds counts at most one press per millisecond.
constexpr long long kMostPressesInARun = kRunMs;
constexpr long long kSecondsPerDay = 86400;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits only (a leading '-' where allowed), at most maxDigits of them.
bool ParseNumber(std::string_view text, bool allowMinus, std::size_t maxDigits, long long* value) {
    bool negative = allowMinus && !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty() || text.size() > maxDigits) return false;
    long long result = 0;
    for (char c : text) {
        if (!IsDigit(c)) return false;
        result = result * 10 + (c - '0');
    }
    *value = negative ? -result : result;
    return true;
}

// "YYYY-MM-DDTHH:MM:SS+HH:MM" (or "-HH:MM"), with plausible field values.
bool IsTimeStamp(std::string_view text) {
    static const char kShape[] = "dddd-dd-ddTdd:dd:dd+dd:dd";
    if (text.size() != sizeof kShape - 1) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char want = kShape[i];
        if (want == 'd'   ? !IsDigit(text[i])
            : want == '+' ? text[i] != '+' && text[i] != '-'
                          : text[i] != want) {
            return false;
        }
    }
    auto two = [&](std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    int year = two(0) * 100 + two(2), month = two(5), day = two(8);
    // A computer's clock starts in 1970: no game stamped a run before.
    if (year < 1970 || month < 1 || month > 12 || day < 1) return false;
    // The day must exist: 2026-02-30 is no date, not 2 March.
    if (day > DayNumber(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1) -
                  DayNumber(year, month, 1)) {
        return false;
    }
    return two(11) <= 23 && two(14) <= 59 && two(17) <= 60 && two(20) <= 23 && two(23) <= 59;
}

// The rhythm's figures a summary keeps, so that they can be followed over
// runs once the press times are gone: one pass for the spread, one for the
// fastest second (the histogram is only drawn for the last run).
void NoteRhythm(RunDetail* run) {
    RunSummary& summary = run->summary;
    const std::vector<int>& times = run->pressMs;
    if (times.empty()) return;
    summary.lastPressMs = times.back();
    double sum = 0, squares = 0;
    for (std::size_t i = 1; i < times.size(); ++i) {
        double gap = times[i] - times[i - 1];
        sum += gap;
        squares += gap * gap;
    }
    std::size_t intervals = times.size() - 1;
    if (intervals >= 2 && sum > 0) {
        double mean = sum / static_cast<double>(intervals);
        double variance = std::max(0.0, squares / static_cast<double>(intervals) - mean * mean);
        summary.spreadPermille = static_cast<int>(1000 * std::sqrt(variance) / mean + 0.5);
    }
    std::size_t end = 0;
    for (std::size_t begin = 0; begin < times.size(); ++begin) {
        while (end < times.size() && times[end] - times[begin] < 1000) ++end;
        summary.fastestSecond = std::max(summary.fastestSecond, static_cast<int>(end - begin));
    }
}

bool ParsePressTimes(std::string_view text, long presses, std::vector<int>* times) {
    times->clear();
    long long previous = 0;
    while (!text.empty()) {
        std::size_t blank = text.find(' ');
        std::string_view field = text.substr(0, blank);
        long long value = 0;
        if (!ParseNumber(field, false, 9, &value) || value < previous || times->size() >= kMaxPressTimes) {
            return false;
        }
        times->push_back(static_cast<int>(value));
        previous = value;
        if (blank == std::string_view::npos) break;
        text.remove_prefix(blank + 1);
        if (text.empty()) return false;  // a blank at the end
    }
    std::size_t expected = std::min<std::size_t>(static_cast<std::size_t>(presses), kMaxPressTimes);
    return times->size() == expected;
}

void Keep(HistoryReading* reading, RunDetail* run) {
    ++reading->runsRead;
    if (reading->runs.size() == kKeptRuns) {
        reading->bestScoreDropped = reading->anyDropped
                                        ? std::max(reading->bestScoreDropped, reading->runs.front().score)
                                        : reading->runs.front().score;
        reading->anyDropped = true;
        reading->runs.pop_front();
    }
    reading->runs.push_back(run->summary);
    // A run cut short or without presses is never a best.
    if (CountsForBests(run->summary) &&
        (!reading->hasBest || run->summary.presses > reading->best.summary.presses)) {
        reading->best = *run;
        reading->hasBest = true;
    }
    std::swap(reading->last, *run);
}

void ReadLine(HistoryReading* reading, std::string_view line) {
    // The header without its line end. The parser removes a line's CR itself.
    constexpr std::string_view header(kHistoryHeader, sizeof kHistoryHeader - 2);
    std::string_view bare = line;
    if (!bare.empty() && bare.back() == '\r') bare.remove_suffix(1);
    if (bare.empty() || bare == header) return;
    RunDetail run;
    if (ParseHistoryLine(line, &run) && UtcSecondOf(run.summary.when) <= reading->latestUtcSecond) {
        NoteRhythm(&run);
        Keep(reading, &run);
    } else {
        ++reading->unreadable;
    }
}

}  // namespace

bool ParseHistoryLine(std::string_view line, RunDetail* run) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view fields[7];
    for (int i = 0; i < 7; ++i) {
        std::size_t comma = line.find(',');
        if ((comma == std::string_view::npos) != (i == 6)) return false;
        fields[i] = line.substr(0, comma);
        if (i < 6) line.remove_prefix(comma + 1);
    }
    long long presses = 0, score = 0, best = 0, passes = 0;
    if (!IsTimeStamp(fields[0]) || !ParseNumber(fields[1], false, 9, &presses) ||
        !ParseNumber(fields[2], false, 9, &score) || !ParseNumber(fields[3], true, 10, &best) ||
        best < INT32_MIN || best > INT32_MAX || !ParseNumber(fields[4], false, 18, &passes) ||
        (fields[5] != "yes" && fields[5] != "no") || presses > kMostPressesInARun) {
        return false;
    }
    RunSummary& summary = run->summary;
    std::memcpy(summary.when, fields[0].data(), fields[0].size());
    summary.when[fields[0].size()] = '\0';
    summary.presses = static_cast<long>(presses);
    summary.score = static_cast<long>(score);
    summary.bestBefore = static_cast<long>(best);
    summary.passes = passes;
    summary.cutShort = fields[5] == "yes";
    return ParsePressTimes(fields[6], summary.presses, &run->pressMs);
}

long long UtcSecondOf(const char* when) {
    auto number = [&](int at, int digits) {
        long long value = 0;
        for (int i = 0; i < digits; ++i) value = value * 10 + (when[at + i] - '0');
        return value;
    };
    long long local = DayNumber(static_cast<int>(number(0, 4)), static_cast<int>(number(5, 2)),
                                static_cast<int>(number(8, 2))) *
                          kSecondsPerDay +
                      number(11, 2) * 3600 + number(14, 2) * 60 + number(17, 2);
    long long offset = number(20, 2) * 3600 + number(23, 2) * 60;
    return when[19] == '-' ? local + offset : local - offset;
}

void ReadHistoryChunk(HistoryReading* reading, const char* bytes, std::size_t count) {
    while (count > 0) {
        const char* end = static_cast<const char*>(std::memchr(bytes, '\n', count));
        std::size_t take = end != nullptr ? static_cast<std::size_t>(end - bytes) : count;
        // Bytes of a line too long to read are dropped as they come.
        if (!reading->partialTooLong) {
            if (reading->partial.size() + take > kMaxLineBytes) {
                reading->partialTooLong = true;
                std::string().swap(reading->partial);
            } else {
                reading->partial.append(bytes, take);
            }
        }
        if (end == nullptr) return;
        if (reading->partialTooLong) {
            ++reading->unreadable;
        } else {
            ReadLine(reading, reading->partial);
        }
        reading->partial.clear();
        reading->partialTooLong = false;
        bytes += take + 1;
        count -= take + 1;
    }
}

void FinishHistoryReading(HistoryReading* reading) {
    // The game ends every line it writes. A last line without its end is
    // what a full disk left of one, or one still being written: it may
    // parse ("12 9000" cut to "12 900") and still be wrong.
    if (reading->partialTooLong || !reading->partial.empty()) {
        ++reading->unreadable;
    }
    reading->partial.clear();
    reading->partialTooLong = false;
}
