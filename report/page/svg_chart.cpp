/*
 * Fits a round-stepped axis to the data, turns values into coordinates and appends the SVG
 * elements that charts have in common. A chart is one OpenChart, then any drawing, then one
 * CloseChart; the Draw functions write bare elements that need the open svg around them. Titles
 * and labels go into the markup as they are, so callers must pass text that needs no escaping.
 */
#include "report/page/svg_chart.h"

#include <algorithm>

#include "report/html_text.h"

namespace {

// Rounds down for negative numbers too, where plain division rounds towards zero: -7 by 5 gives
// -2, not -1. b must be positive.
long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

std::string N(long long value) { return std::to_string(value); }

}  // namespace

// From 57 to 67, steps of 1 would need 10 intervals and steps of 2 need 6; steps of 5 need 3, so
// the axis runs from 55 to 70.
ValueAxis FitAxis(long long low, long long high, bool fromZero, bool tenths) {
    if (fromZero) low = std::min(0LL, low);
    // Keeps the axis from having no height, which would make YOf divide by zero. A lone value
    // above zero gets room on both sides: 62 becomes 61 to 63.
    if (high <= low) {
        high = low + 1;
        if (!fromZero && low > 0) --low;
    }
    ValueAxis axis;
    axis.tenths = tenths;
    // Ends for any range, since a large enough step covers it in two intervals at most.
    for (long long power = 1;; power *= 10) {
        long long found = 0;
        for (long long factor : {1, 2, 5}) {
            long long step = factor * power;
            // Counts the intervals after both ends are rounded outwards to the step, as they are
            // drawn.
            if (FloorDiv(high + step - 1, step) - FloorDiv(low, step) <= 5) {
                found = step;
                break;
            }
        }
        if (found != 0) {
            axis.step = found;
            break;
        }
    }
    axis.from = FloorDiv(low, axis.step) * axis.step;
    axis.to = FloorDiv(high + axis.step - 1, axis.step) * axis.step;
    return axis;
}

// SVG's y grows downwards, so axis.from lies at 234 and axis.to at 14. Values beyond the axis are
// not held back and land outside the plot.
double YOf(const ValueAxis& axis, double value) {
    double share = (value - static_cast<double>(axis.from)) / static_cast<double>(axis.to - axis.from);
    return kPlotBottom - share * (kPlotBottom - kPlotTop);
}

double XOf(double share) { return kPlotLeft + share * (kPlotRight - kPlotLeft); }

std::string Px(double value) { return OneDecimal(value); }

std::string AxisLabel(const ValueAxis& axis, long long value) {
    if (!axis.tenths) return N(value);
    // With a step of whole units the decimal would always be 0, so it is dropped: 40 reads "4"
    // with steps of 20, but 55 reads "5.5" with steps of 5.
    return axis.step % 10 == 0 ? N(value / 10) : OneDecimal(static_cast<double>(value) / 10);
}

// The title's id is made from the chart's, and aria-labelledby points to it, so each chart on a
// page needs its own id.
void OpenChart(std::string* page, const char* id, const std::string& title, int height) {
    *page += "<svg id=\"";
    *page += id;
    *page += "\" class=\"chart\" role=\"img\" aria-labelledby=\"";
    *page += id;
    *page += "-title\" viewBox=\"0 0 " + N(kChartWidth) + " " + N(height) + "\">\n<title id=\"";
    *page += id;
    *page += "-title\">" + title + "</title>\n";
}

void DrawValueAxis(std::string* page, const ValueAxis& axis, const char* title) {
    // axis.to is a whole number of steps above axis.from, so the last grid line falls exactly on
    // it.
    for (long long value = axis.from; value <= axis.to; value += axis.step) {
        std::string y = Px(YOf(axis, static_cast<double>(value)));
        *page += "<line class=\"grid\" x1=\"" + N(kPlotLeft) + "\" y1=\"" + y + "\" x2=\"" + N(kPlotRight) +
                 "\" y2=\"" + y + "\"/><text class=\"tick\" x=\"" + N(kPlotLeft - 6) + "\" y=\"" + y +
                 "\" dy=\"0.35em\" text-anchor=\"end\">" + AxisLabel(axis, value) + "</text>\n";
    }
    int middle = (kPlotTop + kPlotBottom) / 2;
    *page += "<text class=\"axis-title\" transform=\"translate(18 " + N(middle) +
             ") rotate(-90)\" text-anchor=\"middle\">" + std::string(title) + "</text>\n";
}

void DrawXTick(std::string* page, double x, const std::string& label, const char* anchor) {
    *page += "<text class=\"tick\" x=\"" + Px(x) + "\" y=\"" + N(kPlotBottom + 36) + "\" text-anchor=\"" +
             anchor + "\">" + label + "</text>\n";
}

// Placed 12 units above the chart's lower edge, so height must match the one OpenChart was given.
void DrawXTitle(std::string* page, const std::string& title, int height) {
    *page += "<text class=\"axis-title\" x=\"" + N((kPlotLeft + kPlotRight) / 2) + "\" y=\"" +
             N(height - 12) + "\" text-anchor=\"middle\">" + title + "</text>\n";
}

void DrawXMark(std::string* page, double x) {
    *page += "<line class=\"mark\" x1=\"" + Px(x) + "\" y1=\"" + N(kPlotBottom) + "\" x2=\"" + Px(x) +
             "\" y2=\"" + N(kPlotBottom + 5) + "\"/>\n";
}

void CloseChart(std::string* page) { *page += "</svg>\n"; }
