#include "report/page/progress_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "report/html_text.h"
#include "report/page/calendar.h"
#include "report/page/svg_chart.h"

namespace {

std::string N(long long value) { return std::to_string(value); }
// Presses over ten seconds, as presses per second to a tenth.
std::string Rate(double presses) { return OneDecimal(presses / 10); }

ValueAxis AxisOf(const Progress& progress) {
    double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
    auto take = [&](double value) {
        low = std::min(low, value);
        high = std::max(high, value);
    };
    for (const ProgressColumn& column : progress.columns) {
        if (column.finished + column.cutShort > 0) take(static_cast<double>(column.bestScoreSoFar) * 10);
        if (column.finished == 0) continue;
        take(static_cast<double>(column.bestPresses));
        take(column.meanPresses);
        take(column.movingPresses);
    }
    // At least one press per second tall, so that one day's runs do not fill it.
    if (high - low < 10) {
        double middle = (low + high) / 2;
        low = std::max(0.0, middle - 5);
        high = low + 10;
    }
    return FitAxis(static_cast<long long>(std::floor(low)), static_cast<long long>(std::ceil(high)), false,
                   true);
}

void DateTicks(std::string* page, const Progress& progress) {
    std::size_t count = progress.columns.size();
    std::size_t shown = std::min<std::size_t>(count, 4);
    std::size_t previous = count;
    for (std::size_t k = 0; k < shown; ++k) {
        std::size_t i = shown == 1 ? 0 : (k * (count - 1) + (shown - 1) / 2) / (shown - 1);
        if (i == previous) continue;
        previous = i;
        double x = XOf((static_cast<double>(i) + 0.5) / static_cast<double>(count));
        const char* anchor = x < kPlotLeft + 40 ? "start" : x > kPlotRight - 40 ? "end" : "middle";
        if (anchor[0] == 's') x = std::max(x - 8, 4.0);
        if (anchor[0] == 'e') x = std::min(x + 8, kChartWidth - 4.0);
        std::string label = progress.daysPerColumn >= 28 ? MonthOf(progress.columns[i].firstDay)
                                                         : HumanDay(progress.columns[i].firstDay);
        DrawXTick(page, x, label, anchor);
    }
}

}  // namespace

void AppendProgressChart(std::string* page, const Progress& progress) {
    ValueAxis axis = AxisOf(progress);
    double count = static_cast<double>(progress.columns.size());
    double width = (kPlotRight - kPlotLeft) / count;
    OpenChart(page, "progress",
              progress.daysPerColumn == 1
                  ? "Progress by day: best and mean presses per second of finished runs"
                  : "Progress: best and mean presses per second of finished runs, " +
                        N(progress.daysPerColumn) + " days to a column");
    DrawValueAxis(page, axis, "presses per second");
    std::string moving, steps;
    for (std::size_t i = 0; i < progress.columns.size(); ++i) {
        const ProgressColumn& column = progress.columns[i];
        if (column.finished + column.cutShort == 0) continue;
        double x = XOf((static_cast<double>(i) + 0.5) / count);
        std::string step = Px(YOf(axis, static_cast<double>(column.bestScoreSoFar) * 10));
        // The best holds over days without runs, then steps up.
        bool first = steps.empty();
        steps += first ? "M" : " H";
        steps += Px(x - width / 2);
        steps += first ? " " : " V";
        steps += step;
        steps += " H";
        steps += Px(x + width / 2);
        if (!column.hasMoving) continue;
        if (!moving.empty()) moving += ' ';
        moving += Px(x) + "," + Px(YOf(axis, column.movingPresses));
    }
    *page += "<path class=\"hi-score\" fill=\"none\" d=\"" + steps + "\"/>\n";
    *page += "<polyline class=\"moving\" fill=\"none\" points=\"" + moving + "\"/>\n";
    double radius = std::clamp(width / 3, 2.0, 6.0);
    for (std::size_t i = 0; i < progress.columns.size(); ++i) {
        const ProgressColumn& column = progress.columns[i];
        if (column.finished + column.cutShort == 0) continue;
        double x = XOf((static_cast<double>(i) + 0.5) / count);
        std::string day = HumanDay(column.firstDay);
        if (progress.daysPerColumn > 1) day += " and the " + N(progress.daysPerColumn - 1) + " days after";
        *page += "<g class=\"day\" data-day=\"" + IsoDay(column.firstDay) + "\" data-finished=\"" +
                 N(column.finished) + "\" data-cut-short=\"" + N(column.cutShort) + "\" data-hi-score=\"" +
                 N(column.bestScoreSoFar) + "\"";
        std::string title = day + ": ";
        if (column.finished > 0) {
            *page += " data-best=\"" + Rate(static_cast<double>(column.bestPresses)) + "\" data-mean=\"" +
                     Rate(column.meanPresses) + "\" data-moving=\"" + Rate(column.movingPresses) + "\"";
            title += "best " + Rate(static_cast<double>(column.bestPresses)) + ", mean " +
                     Rate(column.meanPresses) + " presses per second over " + N(column.finished) +
                     (column.finished == 1 ? " finished run" : " finished runs");
        } else {
            title += "no finished run";
        }
        if (column.cutShort > 0) title += ", " + N(column.cutShort) + " cut short";
        *page += "><title>" + title + "</title>\n";
        if (column.finished > 0) {
            // The mean smaller and above the best, so that both show when they meet.
            *page += "<circle class=\"best\" cx=\"" + Px(x) + "\" cy=\"" +
                     Px(YOf(axis, static_cast<double>(column.bestPresses))) + "\" r=\"" + Px(radius) +
                     "\"/><circle class=\"mean\" cx=\"" + Px(x) + "\" cy=\"" +
                     Px(YOf(axis, column.meanPresses)) + "\" r=\"" + Px(radius * 0.6) + "\"/>\n";
        }
        if (column.cutShort > 0) {
            double y = kPlotBottom - 2;
            *page += "<path class=\"cut\" d=\"M" + Px(x) + " " + Px(y - 8) + " l-4 8 h8 z\"/>\n";
        }
        *page += "</g>\n";
    }
    DateTicks(page, progress);
    DrawXTitle(page, progress.daysPerColumn == 1 ? "day" : "days");
    CloseChart(page);
}
