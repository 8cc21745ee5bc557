/*
 * Draws bar and line charts as SVG text appended to the caller's page string. Each chart first
 * finds top, the largest value it will draw and at least 1, then opens the svg element, draws the
 * value axis, adds its shapes and closes the element. Bars, points and axis labels take their
 * heights from PlotHeightOf with that same top, so they share one scale. In SVG y grows downwards,
 * so heights are taken off a baseline at y = 210.
 */
#include "report/page_charts.h"

#include <algorithm>
#include <string_view>

#include "report/html_text.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 240;
constexpr int kLeft = 40;    // room for the value axis
constexpr int kBottom = 30;  // room for the time axis
constexpr int kPlotWidth = kWidth - kLeft - 10;
constexpr int kPlotHeight = kHeight - kBottom - 10;
// Runs drawn as points that carry their numbers; older ones only in the lines.
constexpr std::size_t kMaxPoints = 1000;

std::string N(long long value) { return std::to_string(value); }

// Leaves the svg element open, so each caller must append the closing tag. id and label go in
// unescaped.
void Open(std::string* page, const char* id, const char* label) {
    *page += "<svg id=\"";
    *page += id;
    *page += "\" role=\"img\" aria-label=\"";
    *page += label;
    *page += "\" viewBox=\"0 0 " + N(kWidth) + " " + N(kHeight) + "\" width=\"" + N(kWidth) + "\" height=\"" +
             N(kHeight) + "\">\n";
}

// A value's height on the plot; 64-bit, as `long` is 32 bits on Windows and
// a score may reach 999,999,999.
int PlotHeightOf(long value, long top) {
    // kPlotHeight is 200, so 3 of 7 gives 600 / 7 = 85, rounded down. Widening must come before
    // the multiplication: 200 times 999,999,999 passes 32 bits.
    return static_cast<int>(static_cast<long long>(kPlotHeight) * value / std::max(top, 1L));
}

// The value axis from 0 to top, with its top and middle marked.
void ValueAxis(std::string* page, long top) {
    int base = 10 + kPlotHeight;
    *page += "<line class=\"axis\" x1=\"" + N(kLeft) + "\" y1=\"" + N(base) + "\" x2=\"" + N(kLeft + kPlotWidth) +
             "\" y2=\"" + N(base) + "\"/>\n";
    // The middle is halved as a whole number and placed by that result: a top of 7 marks 3 at
    // height 85, not 100.
    for (long value : {top / 2, top}) {
        int y = base - PlotHeightOf(value, top);
        *page += "<text class=\"tick\" x=\"" + N(kLeft - 4) + "\" y=\"" + N(y + 4) + "\" text-anchor=\"end\">" +
                 N(value) + "</text>\n";
    }
}

int Y(long value, long top) { return 10 + kPlotHeight - PlotHeightOf(value, top); }

// attributes and title are written as they are, so callers must pass valid markup. A value of 0
// still gives a rect, of height 0, and so keeps its data- attributes.
void Bar(std::string* page, const std::string& attributes, int x, int width, long value, long top,
         const std::string& title) {
    int y = Y(value, top);
    *page += "<rect " + attributes + " x=\"" + N(x) + "\" y=\"" + N(y) + "\" width=\"" + N(width) +
             "\" height=\"" + N(10 + kPlotHeight - y) + "\"><title>" + title + "</title></rect>\n";
}

}  // namespace

void AppendPaceChart(std::string* page, const std::vector<int>& last, const std::vector<int>& best) {
    long top = 1;
    for (int v : last) top = std::max<long>(top, v);
    for (int v : best) top = std::max<long>(top, v);
    Open(page, "pace", "Presses per half second, last run beside best run");
    ValueAxis(page, top);
    int slot = kPlotWidth / kHalfSecondBins;
    for (int bin = 0; bin < kHalfSecondBins; ++bin) {
        int x = kLeft + bin * slot + 2;
        std::string when = N(bin * 500) + "-" + N(bin * 500 + 500) + " ms";
        // A vector shorter than the axis leaves its missing bins without a bar.
        if (bin < static_cast<int>(last.size())) {
            Bar(page, "class=\"bar last\" data-series=\"last\" data-bin=\"" + N(bin) + "\" data-presses=\"" +
                          N(last[bin]) + "\"",
                x, slot / 2 - 2, last[bin], top, "last run, " + when + ": " + N(last[bin]));
        }
        if (bin < static_cast<int>(best.size())) {
            // Starts exactly where the last run's bar ends, as that one is slot / 2 - 2 wide from
            // x.
            Bar(page, "class=\"bar best\" data-series=\"best\" data-bin=\"" + N(bin) + "\" data-presses=\"" +
                          N(best[bin]) + "\"",
                x + slot / 2 - 2, slot / 2 - 2, best[bin], top, "best run, " + when + ": " + N(best[bin]));
        }
        // Two bins make a second, so the even ones are labelled: bin 6 starts at 3,000 ms and
        // reads 3 s.
        if (bin % 2 == 0) {
            *page += "<text class=\"tick\" x=\"" + N(x) + "\" y=\"" + N(kHeight - 12) + "\">" + N(bin / 2) +
                     " s</text>\n";
        }
    }
    *page += "</svg>\n";
}

void AppendRhythmChart(std::string* page, const Rhythm& rhythm) {
    long top = 1;
    for (int v : rhythm.bins) top = std::max<long>(top, v);
    Open(page, "rhythm-chart", "Intervals between presses of the last run");
    ValueAxis(page, top);
    // 670 / 30 rounds down to 22, so bars are 20 wide with 2 between them, and the slots leave 10
    // units of the plot unused.
    int slot = kPlotWidth / kIntervalBins;
    for (int bin = 0; bin < kIntervalBins; ++bin) {
        int from = bin * kIntervalBinMs;
        bool open = bin == kIntervalBins - 1;
        std::string range = open ? N(from) + " ms or more" : N(from) + "-" + N(from + kIntervalBinMs) + " ms";
        int x = kLeft + bin * slot + 1;
        Bar(page, "class=\"bar interval\" data-from-ms=\"" + N(from) + "\" data-count=\"" + N(rhythm.bins[bin]) + "\"",
            x, slot - 2, rhythm.bins[bin], top, range + ": " + N(rhythm.bins[bin]));
        if (bin % 5 == 0) {
            *page += "<text class=\"tick\" x=\"" + N(x) + "\" y=\"" + N(kHeight - 12) + "\">" + N(from) +
                     " ms</text>\n";
        }
    }
    *page += "</svg>\n";
}

void AppendProgressChart(std::string* page, const HistoryReading& reading) {
    std::vector<long> best = BestSoFar(reading);
    long top = 1;
    for (long v : best) top = std::max(top, v);
    for (const RunSummary& run : reading.runs) top = std::max(top, run.score);
    Open(page, "progress", "Every run's score, with the best so far");
    ValueAxis(page, top);
    std::size_t count = reading.runs.size();
    // Spreads the runs over the full width: three land at 40, 375 and 710. A single run goes in
    // the middle, which also avoids dividing by count - 1 = 0.
    auto x = [&](std::size_t i) {
        return kLeft + (count < 2 ? kPlotWidth / 2 : static_cast<int>(kPlotWidth * i / (count - 1)));
    };
    std::string scores, bests;
    for (std::size_t i = 0; i < count; ++i) {
        scores += N(x(i)) + "," + N(Y(reading.runs[i].score, top)) + " ";
        bests += N(x(i)) + "," + N(Y(best[i], top)) + " ";
    }
    *page += "<polyline class=\"score-line\" fill=\"none\" points=\"" + scores + "\"/>\n";
    *page += "<polyline class=\"best-line\" fill=\"none\" points=\"" + bests + "\"/>\n";
    // With 1,500 runs the circles begin at index 500. count is unsigned, so subtracting without
    // the test would wrap around for a short history.
    std::size_t first = count > kMaxPoints ? count - kMaxPoints : 0;
    // Runs read but not held in reading.runs shift the numbering: with 1,200 read and 1,000 held,
    // the first circle is run 201.
    long long number = reading.runsRead - static_cast<long long>(count);
    for (std::size_t i = first; i < count; ++i) {
        const RunSummary& run = reading.runs[i];
        std::string when = Escaped(run.when);
        *page += "<circle class=\"point\" data-run=\"" + N(number + static_cast<long long>(i) + 1) +
                 "\" data-when=\"" + when + "\" data-score=\"" + N(run.score) + "\" data-best=\"" + N(best[i]) +
                 "\" cx=\"" + N(x(i)) + "\" cy=\"" + N(Y(run.score, top)) + "\" r=\"3\"><title>" + when +
                 ": score " + N(run.score) + ", best so far " + N(best[i]) + "</title></circle>\n";
    }
    // front and back need at least one run; an empty history still gets its axis and two lines
    // without points.
    if (count > 0) {
        *page += "<text class=\"tick\" x=\"" + N(kLeft) + "\" y=\"" + N(kHeight - 12) + "\">" +
                 Escaped(reading.runs.front().when) + "</text>\n";
        *page += "<text class=\"tick\" x=\"" + N(kLeft + kPlotWidth) + "\" y=\"" + N(kHeight - 12) +
                 "\" text-anchor=\"end\">" + Escaped(reading.runs.back().when) + "</text>\n";
    }
    *page += "</svg>\n";
}
