/*
 * Builds the history page as one string from a HistoryReading. BuildHistoryPage writes the head
 * and the count of runs, then either ends with a short notice when there are no runs or adds the
 * headline, progress, last run and table. The helpers append to the same string, so the order of
 * the calls is the order on the page.
 */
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

// Leaves html, body and main open; BuildHistoryPage closes them at both of its exits. The content
// policy blocks everything but inline styles, so a script or an outside resource added to the page
// later would not load.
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

// Needs at least one kept run, because reading.last is filled only when a run is kept. The best
// run gets its own key entry and curve only when it exists and is not the last run itself; with
// nothing but cut-short or press-less runs there is no best at all.
void AppendLastRun(std::string* page, const HistoryReading& reading) {
    const RunSummary& last = reading.last.summary;
    bool lastIsBest = LastIsBest(reading);
    *page += "<h2>Your last run</h2>\n";
    AppendLastRunLine(page, last);
    *page += "<p class=\"key\"><span><i class=\"sw last\"></i>last run" +
             std::string(lastIsBest ? " (your best run)" : "") + "</span>";
    bool drawBest = reading.hasBest && !lastIsBest;
    if (drawBest) {
        const RunSummary& best = reading.best.summary;
        *page += "<span><i class=\"sw best\"></i>best run, " + HumanWhen(best.when) + ": " +
                 RateOf(best.presses) + " per second</span>";
    }
    *page += "</p>\n";
    // Stays empty when no separate best run is drawn, which keeps the chart in step with the key
    // above it.
    std::vector<CurvePoint> best;
    if (drawBest) best = RateCurve(reading.best.pressMs);
    AppendRateChart(page, RateCurve(reading.last.pressMs), best, lastIsBest);
    // Worked out once and used for both the figures and the chart, so the two cannot disagree.
    Rhythm rhythm = RhythmOf(reading.last.pressMs);
    AppendLastRunFigures(page, last, FatigueOf(reading.last.pressMs), rhythm);
    *page += "<h3>Rhythm</h3>\n";
    AppendRhythmChart(page, rhythm);
}

void AppendProgress(std::string* page, const HistoryReading& reading) {
    Progress progress = ProgressOverTime(reading);
    // Totals over all columns: they decide whether the key and the note mention such runs, and
    // also go into the note's data attributes, where a zero is still written.
    int cutShort = 0, noPresses = 0;
    for (const ProgressColumn& column : progress.columns) {
        cutShort += column.cutShort;
        noPresses += column.noPresses;
    }
    std::string unit = SpanUnit(progress.span);
    *page += "<h2 id=\"progress-title\">Progress " + std::string(SpanName(progress.span)) +
             "</h2>\n<p class=\"key\"><span><i class=\"sw dot best\"></i>best of the " + unit +
             "</span><span><i class=\"sw dot last\"></i>mean of the " + unit +
             "</span><span><i class=\"sw moving\"></i>mean of the last 10 finished runs</span>"
             "<span><i class=\"sw fastest\"></i>fastest second of the " +
             unit + "</span>";
    if (cutShort > 0)
        *page += "<span><i class=\"sw cut\"></i>runs cut short in the " + unit +
                 " (a count, under the dates)</span>";
    *page += "</p>\n";
    AppendProgressChart(page, progress);
    // Both end days count: days 100 to 106 make 7, and a history within a single day makes 1,
    // which the note words as "one day".
    long long days = progress.lastDay - progress.firstDay + 1;
    *page += "<p class=\"muted\" id=\"progress-note\" data-days=\"" + N(days) + "\" data-span=\"" + unit +
             "\" data-cut-short=\"" + N(cutShort) + "\" data-no-presses=\"" + N(noPresses) + "\">From " +
             HumanDay(progress.firstDay) + " to " + HumanDay(progress.lastDay) + " (" +
             (days == 1 ? std::string("one day") : Grouped(days) + " days") + "), a column a " + unit +
             ". Runs cut short and runs without presses are left out of bests and means";
    if (cutShort > 0)
        *page += "; " + Grouped(cutShort) + (cutShort == 1 ? " run was" : " runs were") + " cut short";
    if (noPresses > 0)
        *page += "; " + Grouped(noPresses) + (noPresses == 1 ? " run had" : " runs had") + " no presses";
    *page += ".</p>\n";
    *page += "<h3>Steadiness " + std::string(SpanName(progress.span)) +
             "</h3>\n<p class=\"key\"><span><i class=\"sw steady\"></i>spread of the intervals between "
             "presses, the "
             "mean of the " +
             unit + "'s finished runs (lower is steadier)</span></p>\n";
    // The steadiness chart and the table take the same Progress as the chart above, so their
    // columns cover the same spans.
    AppendSteadinessChart(page, progress);
    AppendProgressTable(page, progress);
}

}  // namespace

std::string BuildHistoryPage(const HistoryReading& reading) {
    return BuildHistoryPage(reading, TodayDayNumber());
}

// Expects a reading that FinishHistoryReading has closed; before that, a last line without its end
// is not yet counted in unreadable.
std::string BuildHistoryPage(const HistoryReading& reading, long long today) {
    std::string page;
    page.reserve(96 * 1024);
    AppendHead(&page);
    page += "<p id=\"summary\" data-runs=\"" + N(reading.runsRead) + "\" data-unreadable=\"" +
            N(reading.unreadable) + "\">" + Grouped(reading.runsRead) +
            (reading.runsRead == 1 ? " run" : " runs") + " on record";
    // runsRead goes on counting after the oldest runs are dropped, while runs holds just the kept
    // ones, so the two numbers differ from the first drop on.
    if (reading.anyDropped)
        page += " (the last " + Grouped(static_cast<long long>(reading.runs.size())) + " shown)";
    page += ".</p>\n";
    // Comes before the check for no runs, so a file with nothing but damaged lines still tells the
    // player why the page is empty.
    if (reading.unreadable > 0) {
        page += "<p class=\"note\" id=\"unreadable\">" + Grouped(reading.unreadable) +
                (reading.unreadable == 1 ? " line was" : " lines were") +
                " left out: no game could have written " + (reading.unreadable == 1 ? "it" : "them") +
                " (damaged, impossible counts or times, or dates that do not exist or lie ahead of the "
                "file).</p>\n";
    }
    // The sections below rely on a last run, so the page must end here without one, closing the
    // tags that AppendHead opened.
    if (reading.runs.empty()) {
        page += "<p>No runs yet: play one, then make this page again.</p>\n</main>\n</body>\n</html>\n";
        return page;
    }
    AppendHeadline(&page, HeadlineOf(reading, today));
    AppendProgress(&page, reading);
    AppendLastRun(&page, reading);
    page += "<h2 id=\"runs-title\">The last runs</h2>\n";
    AppendTable(&page, reading);
    page += "</main>\n</body>\n</html>\n";
    return page;
}
