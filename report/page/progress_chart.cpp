/*
 * Turns the columns of a Progress into two SVG charts and a folded table, appended to the page as
 * text. Each chart fits its value axis first, lays a DayScale from the first column's first day to
 * the end of the last column's last, and then draws axis, data and dates in that order. Press
 * rates stay in presses over ten seconds, which are tenths of a press per second, until they are
 * printed. Both charts read the first and last column, so they need at least one; the table also
 * works with none.
 */
#include "report/page/progress_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "report/html_text.h"
#include "report/page/calendar.h"
#include "report/page/svg_chart.h"

namespace {

// The chart is taller than the others: the strip of runs cut short sits
// between the dates and the axis title.
constexpr int kProgressHeight = 340;
// The bars stand on 298 and reach up to 282 at most. The date labels have their baseline at 270
// and the axis title at 328, so the strip fits between them.
constexpr int kCutStripBottom = 298;
constexpr int kCutStripHeight = 16;

std::string N(long long value) { return std::to_string(value); }
// Presses over ten seconds, as presses per second to a tenth.
std::string Rate(double presses) { return OneDecimal(presses / 10); }

struct DayScale {
    long long from = 0;
    long long to = 1;  // the day after the last column
    double X(double day) const {
        return XOf((day - static_cast<double>(from)) / static_cast<double>(to - from));
    }
};

// One axis has to hold the best, the mean, the moving mean and the fastest second, so the range is
// taken over all four. It does not start at zero, which keeps small changes visible.
ValueAxis AxisOf(const Progress& progress) {
    double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
    auto take = [&](double value) {
        low = std::min(low, value);
        high = std::max(high, value);
    };
    for (const ProgressColumn& column : progress.columns) {
        // A column without finished runs has no rate to show and must not widen the range.
        if (column.finished == 0) continue;
        take(static_cast<double>(column.bestPresses));
        take(column.meanPresses);
        take(column.movingPresses);
        // The fastest second counts presses in one second; times ten it is in the axis's unit. 8
        // presses become 80, level with a run of 80 presses.
        take(static_cast<double>(column.fastestSecond) * 10);
    }
    // No finished run at all leaves low above high. Both become 0, and the step below widens them
    // to 0 to 10.
    if (low > high) low = high = 0;
    // At least one press per second tall, so that one day's runs do not fill it.
    if (high - low < 10) {
        // Columns that all stand at 62 give 57 to 67. Near zero, low stops at 0 and high is still
        // ten above it, so the axis keeps its height.
        double middle = (low + high) / 2;
        low = std::max(0.0, middle - 5);
        high = low + 10;
    }
    // Rounded outwards, since means have fractions and must not fall outside the axis.
    return FitAxis(static_cast<long long>(std::floor(low)), static_cast<long long>(std::ceil(high)), false,
                   true);
}

// Draws the dates under a chart, working from left to right. CalendarTicks wants the last day
// itself, while scale.to is the day after it, hence the - 1.
void DateTicks(std::string* page, const DayScale& scale) {
    std::vector<TimeTick> ticks = CalendarTicks(scale.from, scale.to - 1, kPlotRight - kPlotLeft);
    // Each label's box kept inside the chart; one that would meet the one
    // before it is left out.
    double keptRight = -1e9;
    for (const TimeTick& tick : ticks) {
        // A tick for a whole day stands in the middle of that day; one for a week, month or year
        // stands where its first day begins.
        double x = scale.X(static_cast<double>(tick.day) + (tick.wholeDay ? 0.5 : 0));
        // TickLabelWidth includes a gap of 14 that is not part of the text. A label of five
        // characters is 68.2 wide without it, so half is 34.1.
        double half = (TickLabelWidth(tick.label) - 14) / 2;
        double centre = std::clamp(x, 2 + half, kChartWidth - 2 - half);
        // Labels moved inwards at the edges can come closer than CalendarTicks reckoned. At least
        // 8 units are kept between two of them, and a label left out loses its mark too.
        if (centre - half < keptRight + 8) continue;
        keptRight = centre + half;
        // The mark stays at the true place even where its label was moved inwards.
        DrawXMark(page, x);
        DrawXTick(page, centre, tick.label);
    }
}

std::string ColumnName(const Progress& progress, const ProgressColumn& column) {
    switch (progress.span) {
        case ColumnSpan::kDay:
            return HumanDay(column.firstDay);
        case ColumnSpan::kWeek:
            return "week of " + HumanDay(column.firstDay);
        case ColumnSpan::kMonth:
            return MonthOf(column.firstDay);
        case ColumnSpan::kYear:
            return std::to_string(DateOf(column.firstDay).year);
    }
    return "";
}

}  // namespace

// SVG paints in document order, so the two lines are written before the columns' dots and lie
// beneath them.
void AppendProgressChart(std::string* page, const Progress& progress) {
    ValueAxis axis = AxisOf(progress);
    DayScale scale{progress.columns.front().firstDay, progress.columns.back().lastDay + 1};
    std::string unit = SpanUnit(progress.span);
    OpenChart(page, "progress",
              std::string("Progress ") + SpanName(progress.span) +
                  ": best and mean presses per second of finished runs",
              kProgressHeight);
    DrawValueAxis(page, axis, "presses per second");
    std::string moving, fastest;
    // The tallest bar of the strip stands for this count. It is at least 1 whenever a bar is
    // drawn, so the division further down never meets a zero.
    int mostCut = 0;
    for (const ProgressColumn& column : progress.columns) mostCut = std::max(mostCut, column.cutShort);
    for (const ProgressColumn& column : progress.columns) {
        // A column without a moving mean adds no point. The line runs straight on to the next
        // point unless that column has movingBreaks set.
        if (!column.hasMoving) continue;
        // lastDay is inclusive, so 1 is added before halving: a column of the single day d gets d
        // + 0.5, the middle of that day.
        double x =
            scale.X((static_cast<double>(column.firstDay) + static_cast<double>(column.lastDay) + 1) / 2);
        // "M" starts a new piece of the path and "L" continues it. A path has to begin with "M",
        // so the first point gets one whatever movingBreaks says.
        moving += (moving.empty() || column.movingBreaks ? "M" : " L") + Px(x) + " " +
                  Px(YOf(axis, column.movingPresses));
        // Built in step with the moving mean, so both lines break at the same columns.
        fastest += (fastest.empty() || column.movingBreaks ? "M" : " L") + Px(x) + " " +
                   Px(YOf(axis, static_cast<double>(column.fastestSecond) * 10));
    }
    *page += "<path class=\"fastest\" fill=\"none\" d=\"" + fastest + "\"/>\n";
    *page += "<path class=\"moving\" fill=\"none\" d=\"" + moving + "\"/>\n";
    double perDay = (kPlotRight - kPlotLeft) / static_cast<double>(scale.to - scale.from);
    for (const ProgressColumn& column : progress.columns) {
        // A column in which nothing was played gets no group at all, though its days still take up
        // room on the scale.
        if (column.finished + column.cutShort + column.noPresses == 0) continue;
        double width = static_cast<double>(column.lastDay - column.firstDay + 1) * perDay;
        double x =
            scale.X((static_cast<double>(column.firstDay) + static_cast<double>(column.lastDay) + 1) / 2);
        // A third of the column's width, within limits. Over 30 days a day is 18 wide and the
        // radius is 6; over 90 days it is 6 wide, and the third, 2, is raised to 2.5.
        double radius = std::clamp(width / 3, 2.5, 6.0);
        *page += "<g class=\"day\" data-day=\"" + IsoDay(column.firstDay) + "\" data-finished=\"" +
                 N(column.finished) + "\" data-cut-short=\"" + N(column.cutShort) + "\" data-no-presses=\"" +
                 N(column.noPresses) + "\"";
        // Rates are written only where a finished run stands behind them. data-fastest is already
        // in presses per second and so does not go through Rate.
        if (column.finished > 0) {
            *page += " data-best=\"" + Rate(static_cast<double>(column.bestPresses)) + "\" data-mean=\"" +
                     Rate(column.meanPresses) + "\" data-moving=\"" + Rate(column.movingPresses) +
                     "\" data-fastest=\"" + N(column.fastestSecond) + "\"";
        }
        *page += ">";
        if (column.finished > 0) {
            // The mean smaller and above the best, so that both show when they meet.
            *page += "<circle class=\"best\" cx=\"" + Px(x) + "\" cy=\"" +
                     Px(YOf(axis, static_cast<double>(column.bestPresses))) + "\" r=\"" + Px(radius) +
                     "\"/><circle class=\"mean\" cx=\"" + Px(x) + "\" cy=\"" +
                     Px(YOf(axis, column.meanPresses)) + "\" r=\"" + Px(std::max(radius * 0.6, 2.0)) + "\"/>";
        }
        if (column.cutShort > 0) {
            // A count, in a strip of its own under the dates: not a value on the rate's axis.
            double height = std::max(2.0, kCutStripHeight * static_cast<double>(column.cutShort) / mostCut);
            // One unit less than the column, to part neighbouring bars where there is room.
            double barWidth = std::clamp(width - 1, 1.5, 10.0);
            *page += "<rect class=\"cut\" x=\"" + Px(x - barWidth / 2) + "\" y=\"" +
                     Px(kCutStripBottom - height) + "\" width=\"" + Px(barWidth) + "\" height=\"" +
                     Px(height) + "\"/>";
        }
        *page += "</g>\n";
    }
    DateTicks(page, scale);
    // The height must be the one given to OpenChart. With the default the title would sit at 304,
    // right under the strip.
    DrawXTitle(page, unit, kProgressHeight);
    CloseChart(page);
}

// Spreads are held in thousandths of the mean. An axis labelled in tenths therefore reads as per
// cent: 83 is shown as 8.3.
void AppendSteadinessChart(std::string* page, const Progress& progress) {
    // Starts at 1 so that the axis has a height even when no column has a spread.
    long long high = 1;
    for (const ProgressColumn& column : progress.columns) {
        if (column.spreadRuns > 0)
            high = std::max(high, static_cast<long long>(std::ceil(column.spreadPermille)));
    }
    ValueAxis axis = FitAxis(0, high, true, true);
    DayScale scale{progress.columns.front().firstDay, progress.columns.back().lastDay + 1};
    OpenChart(page, "steadiness",
              std::string("Steadiness ") + SpanName(progress.span) +
                  ": the spread of the intervals between presses, in % of their mean; lower is steadier");
    DrawValueAxis(page, axis, "spread (%)");
    std::string line;
    // Gathered apart from the line, so that they can be written after it and lie on top.
    std::string dots;
    for (const ProgressColumn& column : progress.columns) {
        // As in the progress chart, a column without a value leaves no gap in the line by itself;
        // movingBreaks on a drawn column does.
        if (column.spreadRuns == 0) continue;
        double x =
            scale.X((static_cast<double>(column.firstDay) + static_cast<double>(column.lastDay) + 1) / 2);
        std::string y = Px(YOf(axis, column.spreadPermille));
        line += (line.empty() || column.movingBreaks ? "M" : " L") + Px(x) + " " + y;
        dots += "<circle class=\"steady\" data-day=\"" + IsoDay(column.firstDay) + "\" data-spread=\"" +
                OneDecimal(column.spreadPermille / 10) + "\" cx=\"" + Px(x) + "\" cy=\"" + y +
                "\" r=\"2.5\"/>\n";
    }
    *page += "<path class=\"steady-line\" fill=\"none\" d=\"" + line + "\"/>\n" + dots;
    DateTicks(page, scale);
    DrawXTitle(page, SpanUnit(progress.span));
    CloseChart(page);
}

// Gives the charts' values as text, a row to a column, with the same rounding as the data-
// attributes.
void AppendProgressTable(std::string* page, const Progress& progress) {
    *page +=
        "<details id=\"progress-values\"><summary>The values as a table</summary>\n"
        "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-label=\"Progress values\">\n"
        "<table id=\"progress-table\">\n<tr><th scope=\"col\">";
    *page += progress.span == ColumnSpan::kDay     ? "Day"
             : progress.span == ColumnSpan::kWeek  ? "Week"
             : progress.span == ColumnSpan::kMonth ? "Month"
                                                   : "Year";
    *page +=
        "</th><th scope=\"col\">Finished runs</th><th scope=\"col\">Best</th><th scope=\"col\">Mean</th>"
        "<th scope=\"col\">Mean of last 10</th><th scope=\"col\">Fastest second</th>"
        "<th scope=\"col\">Spread of intervals</th><th scope=\"col\">Cut short</th></tr>\n";
    for (const ProgressColumn& column : progress.columns) {
        // The same test as for the progress chart's groups, so rows and groups match one to one.
        if (column.finished + column.cutShort + column.noPresses == 0) continue;
        *page += "<tr><td>" + ColumnName(progress, column) + "</td><td>" + N(column.finished) + "</td>";
        // Both branches write five cells, which keeps the count of cut short runs under its
        // heading. The spread has a test of its own, as a column can have finished runs and still
        // no spread.
        if (column.finished > 0) {
            *page += "<td>" + Rate(static_cast<double>(column.bestPresses)) + "</td><td>" +
                     Rate(column.meanPresses) + "</td><td>" + Rate(column.movingPresses) + "</td><td>" +
                     N(column.fastestSecond) + "</td><td>" +
                     (column.spreadRuns > 0 ? OneDecimal(column.spreadPermille / 10) + " %"
                                            : std::string("\xE2\x80\x93")) +
                     "</td>";
        } else {
            *page +=
                "<td>\xE2\x80\x93</td><td>\xE2\x80\x93</td><td>\xE2\x80\x93</td><td>\xE2\x80\x93</"
                "td><td>\xE2\x80\x93</td>";
        }
        *page += "<td>" + N(column.cutShort) + "</td></tr>\n";
    }
    *page += "</table>\n</div>\n</details>\n";
}
