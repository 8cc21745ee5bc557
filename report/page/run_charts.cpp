#include "report/page/run_charts.h"

#include <algorithm>

#include "report/page/page_figures.h"
#include "report/page/svg_chart.h"

namespace {

std::string N(long long value) { return std::to_string(value); }

void Curve(std::string* page, const char* series, const std::vector<int>& rates, const ValueAxis& axis) {
    std::string points, values;
    for (std::size_t i = 0; i < rates.size(); ++i) {
        int at = kCurveWindowMs + static_cast<int>(i) * kCurveStepMs;
        points += Px(XOf(static_cast<double>(at) / kRunMs)) + "," + Px(YOf(axis, rates[i])) + " ";
        if (i > 0) values += ' ';
        values += N(rates[i]);
    }
    points.pop_back();
    *page += "<polyline class=\"curve " + std::string(series) + "\" data-series=\"" + series +
             "\" data-rates=\"" + values + "\" fill=\"none\" points=\"" + points + "\"/>\n";
}

}  // namespace

void AppendRateChart(std::string* page, const std::vector<int>& last, const std::vector<int>& best) {
    int top = 1;
    for (int v : last) top = std::max(top, v);
    for (int v : best) top = std::max(top, v);
    ValueAxis axis = FitAxis(0, top, true, false);
    OpenChart(page, "rate-chart",
              best.empty() ? "Presses per second over the last run, which is your best run (1 second window)"
                           : "Presses per second over the last run, over your best run's (1 second window)");
    DrawValueAxis(page, axis, "presses per second");
    for (int second = 0; second <= kRunMs / 1000; ++second) {
        DrawXTick(page, XOf(second / 10.0), N(second));
    }
    DrawXTitle(page, "seconds into the run");
    if (!best.empty()) Curve(page, "best", best, axis);
    Curve(page, "last", last, axis);
    CloseChart(page);
}

void AppendRhythmChart(std::string* page, const Rhythm& rhythm) {
    long long top = 1;
    for (int v : rhythm.bins) top = std::max<long long>(top, v);
    ValueAxis axis = FitAxis(0, top, true, false);
    OpenChart(page, "rhythm-chart", "How long the last run's presses were apart: intervals in 10 ms steps");
    DrawValueAxis(page, axis, "intervals");
    double slot = static_cast<double>(kPlotRight - kPlotLeft) / kIntervalBins;
    for (int bin = 0; bin < kIntervalBins; ++bin) {
        int from = bin * kIntervalBinMs;
        bool open = bin == kIntervalBins - 1;
        std::string range =
            open ? N(from) + " ms or more" : N(from) + " to " + N(from + kIntervalBinMs) + " ms";
        double y = YOf(axis, rhythm.bins[bin]);
        *page += "<rect class=\"bar interval\" data-from-ms=\"" + N(from) + "\" data-count=\"" +
                 N(rhythm.bins[bin]) + "\" x=\"" + Px(kPlotLeft + bin * slot + 1) + "\" y=\"" + Px(y) +
                 "\" width=\"" + Px(slot - 2) + "\" height=\"" + Px(kPlotBottom - y) + "\"><title>" + range +
                 ": " + N(rhythm.bins[bin]) + (rhythm.bins[bin] == 1 ? " interval" : " intervals") +
                 "</title></rect>\n";
        if (bin % 5 == 0) DrawXTick(page, kPlotLeft + bin * slot, N(from));
        if (open) DrawXTick(page, kPlotRight + 4, N(from) + "+", "end");
    }
    DrawXTitle(page, "interval between presses (ms)");
    CloseChart(page);
}
