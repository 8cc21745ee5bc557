// The history's costs outside the polling loop.
//
//   history_bench append COUNT PRESSES   appends COUNT lines of PRESSES press
//                                        times to History.csv in the current
//                                        directory, the game's own way; prints
//                                        the median, 99th percentile and worst
//                                        microseconds
//   history_bench make FILE RUNS PRESSES [RUNS_PER_DAY]
//                                        writes a history of RUNS runs of
//                                        about PRESSES presses each, for the
//                                        report; with RUNS_PER_DAY, spread over
//                                        days
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "records/history_file.h"
#include "records/run_history.h"
#include "report/page/calendar.h"

namespace {

std::vector<int> PressTimes(int presses, int seed) {
    std::vector<int> times;
    int at = 30 + seed % 17;
    for (int i = 0; i < presses; ++i) {
        times.push_back(at);
        at += 40 + (i * 7 + seed) % 50;  // 40 to 89 ms apart
    }
    return times;
}

FinishedRun RunOf(const std::vector<int>& times) {
    FinishedRun run;
    run.presses = static_cast<long>(times.size());
    run.passes = 287132450;
    run.pressMs = times.data();
    run.pressTimes = times.size();
    return run;
}

int Append(int count, int presses) {
    std::vector<double> micros;
    std::vector<int> times = PressTimes(presses, 1);
    for (int i = 0; i < count; ++i) {
        auto begin = std::chrono::steady_clock::now();
        std::string line = FormatHistoryLine("2026-12-16T10:03:12+01:00", RunOf(times), 15);
        if (AppendHistoryFile(kHistoryHeader, line) != 0) return 1;
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
    }
    std::sort(micros.begin(), micros.end());
    std::printf("appends=%d presses=%d median_us=%.1f p99_us=%.1f worst_us=%.1f\n", count, presses,
                micros[micros.size() / 2], micros[micros.size() * 99 / 100], micros.back());
    return 0;
}

// runsPerDay 0: every run at one time. Otherwise the runs fill days ending on
// 2026-12-16, with a slow rise, some scatter and one run in 23 cut short.
int Make(const char* file, int runs, int presses, int runsPerDay) {
    std::FILE* out = std::fopen(file, "wb");
    if (out == nullptr) return 1;
    std::fputs(kHistoryHeader, out);
    long long lastDay = DayNumber(2026, 12, 16);
    long long days = runsPerDay > 0 ? (runs + runsPerDay - 1) / runsPerDay : 1;
    for (int i = 0; i < runs; ++i) {
        if (runsPerDay == 0) {
            std::vector<int> times = PressTimes(presses - i % 5, i);
            std::fputs(FormatHistoryLine("2026-12-16T10:03:12+01:00", RunOf(times), 15).c_str(), out);
            continue;
        }
        long long day = lastDay - days + 1 + i / runsPerDay;
        int minute = 8 * 60 + (i % runsPerDay) * 3;
        bool cut = i % 23 == 22;
        int count = presses - 10 + static_cast<int>(20LL * i / runs) + (i * 7919) % 11 - 5;
        std::vector<int> times = PressTimes(cut ? count / 2 : count, i);
        FinishedRun run = RunOf(times);
        run.cutShort = cut;
        char when[32];
        std::snprintf(when, sizeof when, "%sT%02d:%02d:00+01:00", IsoDay(day).c_str(), minute / 60 % 24,
                      minute % 60);
        std::fputs(FormatHistoryLine(when, run, 5).c_str(), out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "append") == 0)
        return Append(std::atoi(argv[2]), std::atoi(argv[3]));
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "make") == 0) {
        return Make(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argc == 6 ? std::atoi(argv[5]) : 0);
    }
    std::fprintf(stderr,
                 "usage: history_bench append COUNT PRESSES | make FILE RUNS PRESSES [RUNS_PER_DAY]\n");
    return 2;
}
