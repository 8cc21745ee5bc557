// The history's costs outside the polling loop.
//
//   history_bench append COUNT PRESSES   appends COUNT lines of PRESSES press
//                                        times to History.csv in the current
//                                        directory, the game's own way; prints
//                                        the median, 99th percentile and worst
//                                        microseconds
//   history_bench make FILE RUNS PRESSES writes a history of RUNS runs of
//                                        PRESSES presses each, for the report
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "records/history_file.h"
#include "records/run_history.h"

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
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
    }
    std::sort(micros.begin(), micros.end());
    std::printf("appends=%d presses=%d median_us=%.1f p99_us=%.1f worst_us=%.1f\n", count, presses,
                micros[micros.size() / 2], micros[micros.size() * 99 / 100], micros.back());
    return 0;
}

int Make(const char* file, int runs, int presses) {
    std::FILE* out = std::fopen(file, "wb");
    if (out == nullptr) return 1;
    std::fputs(kHistoryHeader, out);
    for (int i = 0; i < runs; ++i) {
        std::vector<int> times = PressTimes(presses - i % 5, i);
        std::fputs(FormatHistoryLine("2026-12-16T10:03:12+01:00", RunOf(times), 15).c_str(), out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "append") == 0) return Append(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc == 5 && std::strcmp(argv[1], "make") == 0) return Make(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    std::fprintf(stderr, "usage: history_bench append COUNT PRESSES | make FILE RUNS PRESSES\n");
    return 2;
}
