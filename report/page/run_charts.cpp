/*
 * Draws the last run as two SVG charts appended to the page: its rate as a line, with the best
 * run's under it, and the intervals between its presses as bars. Both fit an axis from zero to
 * their largest value before anything is drawn, because each coordinate depends on that axis.
 * Rates come in presses per second and are multiplied by ten for the axis, which counts in whole
 * tenths.
 */
#include "report/page/run_charts.h"

#include <algorithm>
#include <cmath>

#include "report/html_text.h"
#include "report/page/svg_chart.h"

namespace {

std::string N(long long value) { return std::to_string(value); }

// Writes one run as a polyline. The points, rates and times are built in the same pass, so the nth
// entry of each belongs to the same moment.
void Curve(std::string* page, const char* series, const std::vector<CurvePoint>& curve,
           const ValueAxis& axis) {
    // An empty curve, as the best one is when the last run is the best, leaves no element behind.
    if (curve.empty()) return;
    std::string points, values, times;
    for (const CurvePoint& point : curve) {
        if (!points.empty()) {
            points += ' ';
            values += ' ';
            times += ' ';
        }
        // Time becomes a share of the run's length. A rate of 6.3 is placed at 63 on the axis,
        // while data-rates keeps 6.3.
        points += Px(XOf(static_cast<double>(point.atMs) / kRunMs)) + "," + Px(YOf(axis, point.rate * 10));
        values += OneDecimal(point.rate);
        times += N(point.atMs);
    }
    *page += "<polyline class=\"curve " + std::string(series) + "\" data-series=\"" + series +
             "\" data-rates=\"" + values + "\" data-ms=\"" + times + "\" fill=\"none\" points=\"" + points +
             "\"/>\n";
}

}  // namespace

void AppendRateChart(std::string* page, const std::vector<CurvePoint>& last,
                     const std::vector<CurvePoint>& best, bool lastIsBest) {
    // Taken over both curves so that neither leaves the plot. Starting at 1 gives empty or
    // all-zero curves an axis from 0 to 1 press per second.
    double top = 1;
    for (const CurvePoint& point : last) top = std::max(top, point.rate);
    for (const CurvePoint& point : best) top = std::max(top, point.rate);
    // A top of 7.25 gives 72.5, rounded up to 73; FitAxis then takes steps of 20 up to 80,
    // labelled 0 to 8.
    ValueAxis axis = FitAxis(0, static_cast<long long>(std::ceil(top * 10)), true, true);
    OpenChart(
        page, "rate-chart",
        lastIsBest
            ? "Presses per second over the last run, which is your best run (the second before each point)"
            : "Presses per second over the last run, over your best run's (the second before each point)");
    DrawValueAxis(page, axis, "presses per second");
    // The 10.0 is the run's length in seconds, so it has to follow kRunMs.
    for (int second = 0; second <= kRunMs / 1000; ++second) {
        DrawXTick(page, XOf(second / 10.0), N(second));
    }
    DrawXTitle(page, "seconds into the run");
    // The best goes first so that the last run is painted over it.
    Curve(page, "best", best, axis);
    Curve(page, "last", last, axis);
    CloseChart(page);
}

void AppendRhythmChart(std::string* page, const Rhythm& rhythm) {
    // At least 1, so that a run without intervals still has an axis.
    long long top = 1;
    for (int v : rhythm.bins) top = std::max<long long>(top, v);
    ValueAxis axis = FitAxis(0, top, true, false);
    OpenChart(page, "rhythm-chart",
              "How long the last run's presses were apart: intervals in " + N(rhythm.binMs) + " ms steps");
    DrawValueAxis(page, axis, "intervals");
    // Each bar is drawn one unit in from both sides of its slot, which leaves two units between
    // neighbours.
    double slot = static_cast<double>(kPlotRight - kPlotLeft) / kIntervalBins;
    for (int bin = 0; bin < kIntervalBins; ++bin) {
        int from = rhythm.binFromMs + bin * rhythm.binMs;
        // The last bin has no upper end: it holds everything from its start upwards, and its title
        // and label say so.
        bool open = bin == kIntervalBins - 1;
        std::string range =
            open ? N(from) + " ms or more" : N(from) + " to " + N(from + rhythm.binMs) + " ms";
        // The bar hangs from y down to the plot's bottom. The axis starts at 0, so an empty bin
        // has no height.
        double y = YOf(axis, rhythm.bins[bin]);
        *page += "<rect class=\"bar interval\" data-from-ms=\"" + N(from) + "\" data-count=\"" +
                 N(rhythm.bins[bin]) + "\" x=\"" + Px(kPlotLeft + bin * slot + 1) + "\" y=\"" + Px(y) +
                 "\" width=\"" + Px(slot - 2) + "\" height=\"" + Px(kPlotBottom - y) + "\"><title>" + range +
                 ": " + N(rhythm.bins[bin]) + (rhythm.bins[bin] == 1 ? " interval" : " intervals") +
                 "</title></rect>\n";
        // Labels every six bins: five labels of up to five characters fit any width.
        if (bin % 6 == 0) DrawXTick(page, kPlotLeft + bin * slot, N(from));
        // Anchored at its end, the label grows leftwards from 628 and stays inside the chart's
        // 640.
        if (open) DrawXTick(page, kPlotRight + 4, N(from) + "+", "end");
    }
    DrawXTitle(page, "interval between presses (ms)");
    CloseChart(page);
}
