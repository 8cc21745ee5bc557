// The progress chart's time axis: columns that are calendar days, weeks
// (from Monday), months or years, and ticks at calendar boundaries spaced so
// that their labels never meet at any width the page is drawn at.
#pragma once

#include <string>
#include <vector>

enum class ColumnSpan { kDay, kWeek, kMonth, kYear };

// Days while they fit kMaxDayColumns, then weeks, months, years.
constexpr long long kMaxDayColumns = 120;
constexpr long long kMaxWeekColumns = 120;
constexpr long long kMaxMonthColumns = 160;

ColumnSpan SpanFor(long long firstDay, long long lastDay);
// The column of a day, counted from the column holding firstDay.
long long ColumnOf(ColumnSpan span, long long firstDay, long long day);
// The first day of a column and the first day of the next.
long long ColumnStart(ColumnSpan span, long long firstDay, long long column);
// "by day", "by week", "by month", "by year"
const char* SpanName(ColumnSpan span);
// "day", "week", "month", "year"
const char* SpanUnit(ColumnSpan span);

struct TimeTick {
    long long day = 0;
    std::string label;      // "7 Jan", "Mar 2026", "2026"
    bool wholeDay = false;  // labels the day itself (drawn at its middle), not a boundary
};

// Ticks at the start of days, Mondays, months, quarters or years (and every
// few of those) from firstDay to lastDay, the finest step whose labels each
// get widthPerLabel of plotWidth.
std::vector<TimeTick> CalendarTicks(long long firstDay, long long lastDay, double plotWidth);
// The width a tick label takes on the chart at its largest text, with a gap.
double TickLabelWidth(const std::string& label);
