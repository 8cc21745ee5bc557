// Dates for the page: a run's stamp read as the local date and time it was
// written in, days counted as whole numbers, and "today".
#pragma once

#include <string>

struct StampTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// "2026-12-16T09:15:00+01:00" (the reader has checked its shape).
StampTime StampTimeOf(const char* when);
// The date of a day number (the inverse of DayNumber).
StampTime DateOf(long long dayNumber);
// The Monday on or before a day.
long long MondayOf(long long dayNumber);
// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
long long DayNumber(int year, int month, int day);
long long DayNumberOf(const char* when);
// The local date now, or at SOURCE_DATE_EPOCH (seconds) when that is set, so
// that a page made twice from one file is the same page.
long long TodayDayNumber();
// "16 Dec 2026"
std::string HumanDay(long long dayNumber);
// "Dec 2026"
std::string MonthOf(long long dayNumber);
// "16 Dec"
std::string DayAndMonth(long long dayNumber);
// "Wed 16 Dec 2026, 09:15:07"
std::string HumanWhen(const char* when);
// "2026-12-16", for the page's data attributes.
std::string IsoDay(long long dayNumber);
