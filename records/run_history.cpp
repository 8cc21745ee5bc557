/*
 * Turns a finished run into one line of text and hands it to AppendHistoryFile. NoteRunBegins has
 * to be called before the run can change HiScore, since the line reports the value kept then.
 */
#include "records/run_history.h"

#include <cstdio>

#include "measure/run_rules.h"
#include "records/hiscore.h"
#include "records/history_file.h"
#include "records/local_time.h"

namespace {

int32_t bestWhenRunBegan = 0;

}  // namespace

void NoteRunBegins() { bestWhenRunBegan = HiScore; }

std::string FormatHistoryLine(const char* when, const FinishedRun& run, int32_t bestBefore) {
    char fields[160];
    std::snprintf(fields, sizeof fields, "%s,%ld,%ld,%ld,%ld,%s,", when, run.presses, ScoreOf(run.presses),
                  static_cast<long>(bestBefore), run.passes, run.cutShort ? "yes" : "no");
    std::string line = fields;
    // Room for five digits and a blank per press, plus the line end; longer times only make the
    // string grow.
    line.reserve(line.size() + run.pressTimes * 6 + 1);
    for (std::size_t i = 0; i < run.pressTimes; ++i) {
        if (i > 0) line += ' ';
        line += std::to_string(run.pressMs[i]);
    }
    line += '\n';
    return line;
}

void AppendRunHistory(const FinishedRun& run) {
    char when[kLocalTimeSize];
    FormatLocalTimeNow(when);
    AppendHistoryFile(kHistoryHeader, FormatHistoryLine(when, run, bestWhenRunBegan));
}
