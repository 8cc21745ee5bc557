/*
 * Decides how a stretch of days is cut into columns and which dates are written under it. Days are
 * plain numbers, turned into dates and back where weeks, months or years matter. SpanFor picks the
 * span; ColumnOf and ColumnStart then need that span and the same firstDay, and undo each other:
 * the start of column n lies in column n. CalendarTicks chooses its steps apart from the span, by
 * the room the labels need.
 */
#include "report/page/time_axis.h"

#include "report/page/calendar.h"

namespace {

// A month counted from year 0, so that months can be stepped through.
long long MonthIndex(long long day) {
    StampTime date = DateOf(day);
    // January 2000 is 24000 and December 1999 is 23999, so January is always a multiple of 12.
    return static_cast<long long>(date.year) * 12 + date.month - 1;
}

// The way back from MonthIndex, giving the month's first day.
long long MonthStart(long long index) {
    // Rounds down below zero as well: -1 gives year -1, and the month comes out as 12.
    long long year = index >= 0 ? index / 12 : -((-index + 11) / 12);
    return DayNumber(static_cast<int>(year), static_cast<int>(index - year * 12 + 1), 1);
}

enum class TickUnit { kDay, kWeek, kMonth, kYear };

struct TickStep {
    TickUnit unit;
    int count;
};

// From fine to coarse; CalendarTicks takes the first that fits, so the order matters.
constexpr TickStep kTickSteps[] = {
    {TickUnit::kDay, 1},   {TickUnit::kDay, 2},   {TickUnit::kWeek, 1},   {TickUnit::kWeek, 2},
    {TickUnit::kMonth, 1}, {TickUnit::kMonth, 2}, {TickUnit::kMonth, 3},  {TickUnit::kMonth, 6},
    {TickUnit::kYear, 1},  {TickUnit::kYear, 2},  {TickUnit::kYear, 5},   {TickUnit::kYear, 10},
    {TickUnit::kYear, 20}, {TickUnit::kYear, 50}, {TickUnit::kYear, 100}, {TickUnit::kYear, 1000},
};

// The ticks of one step from `from` to `to` (both days), at most `most`+1 of them.
std::vector<TimeTick> TicksOf(TickStep step, long long from, long long to, std::size_t most) {
    std::vector<TimeTick> ticks;
    // Leaves out days outside the range but lets the loop go on. It returns false once there is
    // one tick too many, which stops the loop and tells CalendarTicks that the step is too fine.
    auto add = [&](long long day, std::string label) {
        if (day >= from && day <= to) ticks.push_back({day, std::move(label), false});
        return ticks.size() <= most;
    };
    switch (step.unit) {
        case TickUnit::kDay:
            for (long long day = from; day <= to; ++day) {
                // Counted from day 0 and not from the range's start, so the same days are picked
                // when the range moves. The second remainder keeps negative days right.
                if (((day % step.count) + step.count) % step.count != 0) continue;
                if (!add(day, DayAndMonth(day))) break;
                // The day lies within the range, so add has just put it at the back.
                ticks.back().wholeDay = true;
            }
            break;
        case TickUnit::kWeek:
            // The first Monday can lie before the range; add then drops it.
            for (long long day = MondayOf(from); day <= to; day += 7) {
                // Numbers the weeks from a fixed day, so that steps of two weeks do not depend on
                // where the range starts.
                if (((((day + 3) / 7) % step.count) + step.count) % step.count != 0) continue;
                if (!add(day, DayAndMonth(day))) break;
            }
            break;
        case TickUnit::kMonth:
            // Begins with the month that holds from. Its first day is often earlier than from and
            // is then left out by add.
            for (long long month = MonthIndex(from); MonthStart(month) <= to; ++month) {
                // Because January is a multiple of 12, steps of three months fall on January,
                // April, July and October.
                if (month % step.count != 0) continue;
                if (!add(MonthStart(month), MonthOf(MonthStart(month)))) break;
            }
            break;
        case TickUnit::kYear:
            for (long long year = DateOf(from).year; DayNumber(static_cast<int>(year), 1, 1) <= to; ++year) {
                if (year % step.count != 0) continue;
                if (!add(DayNumber(static_cast<int>(year), 1, 1), std::to_string(year))) break;
            }
            break;
    }
    return ticks;
}

}  // namespace

// Takes the finest span whose columns stay within its limit. Weeks and months are counted as
// touched, not as full lengths: 31 January to 1 February is two months.
ColumnSpan SpanFor(long long firstDay, long long lastDay) {
    if (lastDay - firstDay + 1 <= kMaxDayColumns) return ColumnSpan::kDay;
    if ((MondayOf(lastDay) - MondayOf(firstDay)) / 7 + 1 <= kMaxWeekColumns) return ColumnSpan::kWeek;
    if (MonthIndex(lastDay) - MonthIndex(firstDay) + 1 <= kMaxMonthColumns) return ColumnSpan::kMonth;
    return ColumnSpan::kYear;
}

// Columns count from 0, the one that holds firstDay. Differences of calendar units are used, as
// months and years vary in length.
long long ColumnOf(ColumnSpan span, long long firstDay, long long day) {
    switch (span) {
        case ColumnSpan::kDay:
            return day - firstDay;
        case ColumnSpan::kWeek:
            return (MondayOf(day) - MondayOf(firstDay)) / 7;
        case ColumnSpan::kMonth:
            return MonthIndex(day) - MonthIndex(firstDay);
        case ColumnSpan::kYear:
            return DateOf(day).year - DateOf(firstDay).year;
    }
    return 0;
}

// Column 0 can start before firstDay: with months and a first day of 15 March it starts on 1
// March.
long long ColumnStart(ColumnSpan span, long long firstDay, long long column) {
    switch (span) {
        case ColumnSpan::kDay:
            return firstDay + column;
        case ColumnSpan::kWeek:
            return MondayOf(firstDay) + 7 * column;
        case ColumnSpan::kMonth:
            return MonthStart(MonthIndex(firstDay) + column);
        case ColumnSpan::kYear:
            return DayNumber(static_cast<int>(DateOf(firstDay).year + column), 1, 1);
    }
    return firstDay;
}

const char* SpanName(ColumnSpan span) {
    switch (span) {
        case ColumnSpan::kDay:
            return "by day";
        case ColumnSpan::kWeek:
            return "by week";
        case ColumnSpan::kMonth:
            return "by month";
        case ColumnSpan::kYear:
            return "by year";
    }
    return "";
}

const char* SpanUnit(ColumnSpan span) {
    switch (span) {
        case ColumnSpan::kDay:
            return "day";
        case ColumnSpan::kWeek:
            return "week";
        case ColumnSpan::kMonth:
            return "month";
        case ColumnSpan::kYear:
            return "year";
    }
    return "";
}

// Tick labels are drawn at 22 units on a narrow window (15 on a wide one);
// a digit or letter is at most about 0.62 of that wide.
double TickLabelWidth(const std::string& label) { return static_cast<double>(label.size()) * 0.62 * 22 + 14; }

// Tries each step until its labels fit side by side. Both ends of the range are inclusive, hence
// the + 1 in the width of a day.
std::vector<TimeTick> CalendarTicks(long long firstDay, long long lastDay, double plotWidth) {
    double perDay = plotWidth / static_cast<double>(lastDay - firstDay + 1);
    for (TickStep step : kTickSteps) {
        // A cheap limit before widths are measured: a plot 540 wide allows 10 ticks.
        std::size_t most = static_cast<std::size_t>(plotWidth / 60) + 1;
        std::vector<TimeTick> ticks = TicksOf(step, firstDay, lastDay, most);
        if (ticks.size() > most) continue;
        bool fits = true;
        for (std::size_t i = 1; i < ticks.size() && fits; ++i) {
            double apart = static_cast<double>(ticks[i].day - ticks[i - 1].day) * perDay;
            // Labels are centred on their ticks, so two neighbours need half of each width between
            // them. Two labels of five characters need 82.2 units, the gap included.
            fits = apart >= (TickLabelWidth(ticks[i].label) + TickLabelWidth(ticks[i - 1].label)) / 2;
        }
        // A coarse step can have no tick in a short range, such as one without the first of a
        // month; the search then goes on.
        if (fits && !ticks.empty()) return ticks;
    }
    // When no step gives ticks that fit, the first day alone is labelled, so the chart still shows
    // a date.
    return {{firstDay, DayAndMonth(firstDay), true}};
}
