#include "report/page/page_sections.h"

#include <algorithm>
#include <cmath>

#include "report/html_text.h"
#include "report/page/calendar.h"

namespace {

constexpr std::size_t kTableRuns = 20;
constexpr const char* kMinus = "\xE2\x88\x92";  // U+2212, the minus sign of a printed number

std::string N(long long value) { return std::to_string(value); }

std::string Plural(long long count, const char* one, const char* many) {
    return N(count) + " " + (count == 1 ? one : many);
}

std::string Signed(long value) {
    return value < 0 ? std::string(kMinus) + N(-value) : value > 0 ? "+" + N(value) : "0";
}

void Card(std::string* page, const char* title, const std::string& id, const std::string& data,
          const std::string& big, const std::string& small) {
    *page += "<div><dt>" + std::string(title) + "</dt><dd id=\"" + id + "\"" + data +
             "><span class=\"big\">" + big + "</span>" + small + "</dd></div>\n";
}

}  // namespace

std::string RateOf(long presses) {
    std::string sign = presses < 0 ? "-" : "";
    long long value = presses < 0 ? -static_cast<long long>(presses) : presses;
    return sign + N(value / 10) + "." + N(value % 10);
}

void AppendHeadline(std::string* page, const Headline& headline) {
    const RunSummary& best = headline.best;
    if (headline.lastIsNewBest) {
        *page += "<p class=\"new-best\" id=\"new-best\">New best: your last run raised your best score to " +
                 N(headline.savedBestScore) + " per second.</p>\n";
    }
    *page += "<dl class=\"cards\">\n";
    Card(page, "Personal best", "best",
         " data-presses=\"" + N(best.presses) + "\" data-rate=\"" + RateOf(best.presses) + "\" data-day=\"" +
             IsoDay(DayNumberOf(best.when)) + "\"",
         RateOf(best.presses),
         "presses per second: " + Plural(best.presses, "press", "presses") + " on " +
             HumanDay(DayNumberOf(best.when)));
    if (headline.todayBestPresses >= 0) {
        Card(page, "Today", "today",
             " data-presses=\"" + N(headline.todayBestPresses) + "\" data-rate=\"" +
                 RateOf(headline.todayBestPresses) + "\" data-runs=\"" + N(headline.runsToday) + "\"",
             RateOf(headline.todayBestPresses),
             "presses per second, the best of " + Plural(headline.runsToday, "run", "runs") + " today");
    } else {
        Card(page, "Today", "today", " data-runs=\"" + N(headline.runsToday) + "\"", "None yet",
             headline.runsToday > 0
                 ? "no finished run: " + Plural(headline.runsToday, "run", "runs") + " cut short"
                 : "no run today yet");
    }
    if (headline.recentRuns > 0) {
        std::string mean = OneDecimal(headline.recentMeanPresses / 10);
        Card(page, "Average", "recent",
             " data-runs=\"" + N(headline.recentRuns) + "\" data-rate=\"" + mean + "\"", mean,
             headline.recentRuns == 1
                 ? "presses per second in your one finished run"
                 : "presses per second, the mean of your last " + N(headline.recentRuns) + " finished runs");
    } else {
        Card(page, "Average", "recent", " data-runs=\"0\"", "None", "no finished run yet");
    }
    Card(page, "Runs", "runs-total",
         " data-runs=\"" + N(headline.runsInAll) + "\" data-today=\"" + N(headline.runsToday) + "\"",
         N(headline.runsInAll),
         std::string(headline.runsInAll == 1 ? "run" : "runs") + " in all, " + N(headline.runsToday) +
             " today");
    *page += "</dl>\n";
    if (headline.savedBestScore > best.score) {
        *page += "<p class=\"muted\" id=\"saved-best\" data-score=\"" + N(headline.savedBestScore) +
                 "\">Your best score in the game is " + N(headline.savedBestScore) +
                 " per second, from runs before these.</p>\n";
    }
}

void AppendLastRunFigures(std::string* page, const Fatigue& fatigue, const Rhythm& rhythm) {
    *page += "<dl class=\"figures\">\n<dt>Fatigue</dt><dd id=\"fatigue\" data-first=\"" +
             N(fatigue.firstPresses) + "\" data-last=\"" + N(fatigue.lastPresses) + "\"";
    if (fatigue.hasPercent) {
        *page += " data-percent=\"" + N(fatigue.percent) + "\">" + Signed(fatigue.percent) +
                 " %: " + Plural(fatigue.lastPresses, "press", "presses") +
                 " in the last 3 seconds against " + N(fatigue.firstPresses) + " in the first 3";
    } else {
        *page += ">no press in the first 3 seconds, " + N(fatigue.lastPresses) + " in the last 3";
    }
    *page += "</dd>\n<dt>Consistency</dt><dd id=\"consistency\" data-intervals=\"" + N(rhythm.intervals) +
             "\" data-mean-ms=\"" + OneDecimal(rhythm.meanMs) + "\" data-deviation-ms=\"" +
             OneDecimal(rhythm.deviationMs) + "\"";
    if (rhythm.intervals > 0 && rhythm.meanMs > 0) {
        long percent = std::lround(100 * rhythm.deviationMs / rhythm.meanMs);
        *page += " data-percent=\"" + N(percent) + "\">presses " + OneDecimal(rhythm.meanMs) +
                 " ms apart on average, give or take " + OneDecimal(rhythm.deviationMs) + " ms (" +
                 N(percent) + " % of the mean; lower is steadier)";
    } else {
        *page += ">fewer than two presses: no interval";
    }
    *page += "</dd>\n<dt>Fastest second</dt><dd id=\"fastest-second\" data-presses=\"" +
             N(rhythm.fastestSecond) + "\" data-from-ms=\"" + N(rhythm.fastestSecondFrom) + "\">" +
             Plural(rhythm.fastestSecond, "press", "presses") + " within one second, from " +
             OneDecimal(rhythm.fastestSecondFrom / 1000.0) + " s</dd>\n";
    *page += "<dt>Longest gap</dt><dd id=\"longest-gap\" data-ms=\"" + N(rhythm.longestGapMs) + "\">" +
             N(rhythm.longestGapMs) + " ms between two presses</dd>\n</dl>\n";
}

void AppendTable(std::string* page, const HistoryReading& reading) {
    *page +=
        "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-labelledby=\"runs-title\">\n"
        "<table id=\"runs\">\n<tr><th scope=\"col\">When</th><th scope=\"col\">Presses</th>"
        "<th scope=\"col\">Per second</th><th scope=\"col\">Score</th><th scope=\"col\" "
        "class=\"marks\">Notes</th></tr>\n";
    std::size_t shown = std::min(kTableRuns, reading.runs.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const RunSummary& run = reading.runs[reading.runs.size() - 1 - i];
        std::string notes;
        if (run.score > run.bestBefore) notes = "\xE2\x98\x85 new best";
        if (run.cutShort) notes += std::string(notes.empty() ? "" : ", ") + "cut short";
        *page += "<tr data-when=\"" + Escaped(run.when) + "\"><td>" + HumanWhen(run.when) + "</td><td>" +
                 N(run.presses) + "</td><td>" + RateOf(run.presses) + "</td><td>" + N(run.score) +
                 "</td><td class=\"marks\">" + notes + "</td></tr>\n";
    }
    *page += "</table>\n</div>\n";
}
