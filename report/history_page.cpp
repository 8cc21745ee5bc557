#include "report/history_page.h"

#include <algorithm>

#include "report/html_text.h"
#include "report/page_charts.h"
#include "report/run_figures.h"

namespace {

constexpr std::size_t kTableRuns = 20;

constexpr const char* kStyle =
    "body{font-family:sans-serif;margin:24px;color:#222;background:#fff;max-width:760px}"
    "h1{font-size:1.5em}h2{font-size:1.15em;margin-top:1.6em}"
    ".axis{stroke:#888}.tick{font-size:11px;fill:#555}"
    ".bar.last{fill:#2b6cb0}.bar.best{fill:#dd8a2b}.bar.interval{fill:#4a9d5b}"
    ".score-line{stroke:#2b6cb0;stroke-width:1.5}.best-line{stroke:#dd8a2b;stroke-width:2}"
    ".point{fill:#2b6cb0}.key span{display:inline-block;width:12px;height:12px;margin:0 4px 0 12px}"
    "table{border-collapse:collapse}td,th{padding:3px 10px;text-align:right;border-bottom:1px solid #ddd}"
    "td:first-child,th:first-child{text-align:left}.note{color:#a33}dl{display:grid;"
    "grid-template-columns:max-content auto;gap:2px 12px}dd{margin:0}";

std::string N(long long value) { return std::to_string(value); }

void AppendRunName(std::string* page, const char* what, const RunSummary& run) {
    *page += std::string(what) + ": " + Escaped(run.when) + ", " + N(run.presses) + " presses, score " +
             N(run.score) + (run.cutShort ? " (cut short)" : "");
}

void AppendRhythmFigures(std::string* page, const Rhythm& rhythm) {
    *page += "<dl id=\"rhythm\" data-intervals=\"" + N(rhythm.intervals) + "\" data-mean-ms=\"" +
             OneDecimal(rhythm.meanMs) + "\" data-deviation-ms=\"" + OneDecimal(rhythm.deviationMs) +
             "\" data-fastest-second=\"" + N(rhythm.fastestSecond) + "\" data-longest-gap-ms=\"" +
             N(rhythm.longestGapMs) + "\">\n";
    *page += "<dt>Mean interval</dt><dd>" + OneDecimal(rhythm.meanMs) + " ms</dd>\n";
    *page += "<dt>Standard deviation</dt><dd>" + OneDecimal(rhythm.deviationMs) + " ms</dd>\n";
    *page += "<dt>Fastest second</dt><dd>" + N(rhythm.fastestSecond) + " presses (from " +
             N(rhythm.fastestSecondFrom) + " ms)</dd>\n";
    *page += "<dt>Longest gap</dt><dd>" + N(rhythm.longestGapMs) + " ms</dd>\n</dl>\n";
}

void AppendTable(std::string* page, const HistoryReading& reading) {
    *page += "<table id=\"runs\">\n<tr><th>When</th><th>Presses</th><th>Score</th><th>Best before</th>"
             "<th>Passes</th><th>Cut short</th></tr>\n";
    std::size_t shown = std::min(kTableRuns, reading.runs.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const RunSummary& run = reading.runs[reading.runs.size() - 1 - i];
        *page += "<tr><td>" + Escaped(run.when) + "</td><td>" + N(run.presses) + "</td><td>" + N(run.score) +
                 "</td><td>" + N(run.bestBefore) + "</td><td>" + N(run.passes) + "</td><td>" +
                 (run.cutShort ? "yes" : "no") + "</td></tr>\n";
    }
    *page += "</table>\n";
}

}  // namespace

std::string BuildHistoryPage(const HistoryReading& reading) {
    std::string page;
    page.reserve(64 * 1024 + reading.runs.size() * 48);
    page += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
            "<title>mashmeter: your runs</title>\n<style>";
    page += kStyle;
    page += "</style>\n</head>\n<body>\n<h1>Your runs</h1>\n";
    page += "<p id=\"summary\" data-runs=\"" + N(reading.runsRead) + "\" data-unreadable=\"" +
            N(reading.unreadable) + "\">" + N(reading.runsRead) + (reading.runsRead == 1 ? " run" : " runs") +
            " on record";
    if (reading.anyDropped) page += " (the last " + N(static_cast<long long>(reading.runs.size())) + " shown)";
    page += ".</p>\n";
    if (reading.unreadable > 0) {
        page += "<p class=\"note\" id=\"unreadable\">" + N(reading.unreadable) +
                (reading.unreadable == 1 ? " line" : " lines") + " could not be read.</p>\n";
    }
    if (reading.runs.empty()) {
        page += "<p>No runs yet: play one, then make this page again.</p>\n</body>\n</html>\n";
        return page;
    }

    page += "<h2>Presses per half second</h2>\n<p class=\"key\"><span "
            "style=\"background:#2b6cb0\"></span>";
    AppendRunName(&page, "last run", reading.last.summary);
    page += "<br><span style=\"background:#dd8a2b\"></span>";
    AppendRunName(&page, "best run", reading.best.summary);
    page += "</p>\n";
    AppendPaceChart(&page, PressesPerHalfSecond(reading.last.pressMs), PressesPerHalfSecond(reading.best.pressMs));

    page += "<h2>Rhythm of the last run</h2>\n";
    Rhythm rhythm = RhythmOf(reading.last.pressMs);
    AppendRhythmChart(&page, rhythm);
    AppendRhythmFigures(&page, rhythm);

    page += "<h2>Progress</h2>\n<p class=\"key\"><span style=\"background:#2b6cb0\"></span>score of each run"
            "<span style=\"background:#dd8a2b\"></span>best so far</p>\n";
    AppendProgressChart(&page, reading);

    page += "<h2>The last runs</h2>\n";
    AppendTable(&page, reading);
    page += "</body>\n</html>\n";
    return page;
}
