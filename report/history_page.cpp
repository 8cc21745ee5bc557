#include "report/history_page.h"

#include "report/html_text.h"
#include "report/page/calendar.h"
#include "report/page/page_figures.h"
#include "report/page/page_sections.h"
#include "report/page/page_style.h"
#include "report/page/progress_chart.h"
#include "report/page/run_charts.h"
#include "report/run_figures.h"

namespace {

std::string N(long long value) { return std::to_string(value); }

void AppendHead(std::string* page) {
    *page +=
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta name=\"color-scheme\" content=\"light dark\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
        "'unsafe-inline'\">\n"
        "<title>mashmeter: your runs</title>\n<style>";
    *page += kPageStyle;
    *page += "</style>\n</head>\n<body>\n<main>\n<h1>Your runs</h1>\n";
}

std::string RunLine(const RunSummary& run) {
    return HumanWhen(run.when) + ": " + N(run.presses) + (run.presses == 1 ? " press, " : " presses, ") +
           RateOf(run.presses) + " per second, score " + N(run.score) + (run.cutShort ? " (cut short)" : "");
}

void AppendLastRun(std::string* page, const HistoryReading& reading) {
    const RunSummary& last = reading.last.summary;
    bool lastIsBest = LastIsBest(reading);
    *page += "<h2>Your last run</h2>\n<p id=\"last-run\" data-when=\"" + Escaped(last.when) +
             "\" data-presses=\"" + N(last.presses) + "\" data-rate=\"" + RateOf(last.presses) + "\">" +
             RunLine(last) + "</p>\n";
    *page += "<p class=\"key\"><span><i class=\"sw last\"></i>last run" +
             std::string(lastIsBest ? " (your best run)" : "") + "</span>";
    if (!lastIsBest) {
        *page += "<span><i class=\"sw best\"></i>best run, " + RunLine(reading.best.summary) + "</span>";
    }
    *page += "</p>\n";
    std::vector<int> best;
    if (!lastIsBest) best = RateCurve(reading.best.pressMs);
    AppendRateChart(page, RateCurve(reading.last.pressMs), best);
    Rhythm rhythm = RhythmOf(reading.last.pressMs);
    AppendLastRunFigures(page, FatigueOf(reading.last.pressMs), rhythm);
    *page += "<h3>Rhythm</h3>\n";
    AppendRhythmChart(page, rhythm);
}

void AppendProgress(std::string* page, const HistoryReading& reading) {
    Progress progress = ProgressByDay(reading);
    int cutShort = 0;
    for (const ProgressColumn& column : progress.columns) cutShort += column.cutShort;
    *page +=
        "<h2>Progress by day</h2>\n<p class=\"key\"><span><i class=\"sw dot best\"></i>best of the day</span>"
        "<span><i class=\"sw dot last\"></i>mean of the day</span><span><i class=\"sw moving\"></i>mean of "
        "the "
        "last 10 finished runs</span><span><i class=\"sw hi\"></i>best score in the game</span>";
    if (cutShort > 0) *page += "<span><i class=\"sw cut\"></i>runs cut short</span>";
    *page += "</p>\n";
    AppendProgressChart(page, progress);
    long long days = progress.lastDay - progress.firstDay + 1;
    *page += "<p class=\"muted\" id=\"progress-note\" data-days=\"" + N(days) + "\" data-days-per-column=\"" +
             N(progress.daysPerColumn) + "\" data-cut-short=\"" + N(cutShort) + "\">From " +
             HumanDay(progress.firstDay) + " to " + HumanDay(progress.lastDay) + " (" +
             (days == 1 ? std::string("one day") : N(days) + " days") + ")";
    if (progress.daysPerColumn > 1) *page += ", " + N(progress.daysPerColumn) + " days to a column";
    *page += ". Runs cut short are left out of bests and means" +
             (cutShort > 0 ? ": " + N(cutShort) + (cutShort == 1 ? " run." : " runs.") : std::string(".")) +
             "</p>\n";
}

}  // namespace

std::string BuildHistoryPage(const HistoryReading& reading) {
    return BuildHistoryPage(reading, TodayDayNumber());
}

std::string BuildHistoryPage(const HistoryReading& reading, long long today) {
    std::string page;
    page.reserve(96 * 1024);
    AppendHead(&page);
    page += "<p id=\"summary\" data-runs=\"" + N(reading.runsRead) + "\" data-unreadable=\"" +
            N(reading.unreadable) + "\">" + N(reading.runsRead) + (reading.runsRead == 1 ? " run" : " runs") +
            " on record";
    if (reading.anyDropped)
        page += " (the last " + N(static_cast<long long>(reading.runs.size())) + " shown)";
    page += ".</p>\n";
    if (reading.unreadable > 0) {
        page += "<p class=\"note\" id=\"unreadable\">" + N(reading.unreadable) +
                (reading.unreadable == 1 ? " line" : " lines") + " could not be read.</p>\n";
    }
    if (reading.runs.empty()) {
        page += "<p>No runs yet: play one, then make this page again.</p>\n</main>\n</body>\n</html>\n";
        return page;
    }
    AppendHeadline(&page, HeadlineOf(reading, today));
    AppendLastRun(&page, reading);
    AppendProgress(&page, reading);
    page += "<h2 id=\"runs-title\">The last runs</h2>\n";
    AppendTable(&page, reading);
    page += "</main>\n</body>\n</html>\n";
    return page;
}
