/*
 * Converts between run stamps, calendar dates and day numbers, and prints dates in English. The
 * arithmetic uses years that begin in March, which puts the leap day last, and eras of 400 years,
 * which have 146097 days each. Functions that take a stamp read its fields through StampTimeOf,
 * which does not check them.
 */
#include "report/page/calendar.h"

#include <cstdlib>
#include <ctime>

namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Day 0 was a Thursday, so the list starts there.
constexpr const char* kWeekdays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};

int Digits(const char* text, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

std::string Two(int value) {
    return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

}  // namespace

StampTime DateOf(long long dayNumber) {
    // 0000-03-01 lies 719468 days before 1970-01-01; after the shift, day 0 is the first day of an
    // era.
    long long z = dayNumber + 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long dayOfEra = z - era * 146097;
    // Takes out the leap days so that dividing by 365 gives the year. The last term is for the
    // era's final day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, and five months from March take 153 days. 16 December is
    // dayOfYear 290: 1452 / 153 gives 9, and 275 days come before that month, so the day is 16 and
    // the month 12.
    long long shifted = (5 * dayOfYear + 2) / 153;
    StampTime date;
    date.day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    date.month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    // January and February belong to the March year before, hence the added 1.
    date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

StampTime StampTimeOf(const char* when) {
    StampTime time;
    time.year = Digits(when, 4);
    time.month = Digits(when + 5, 2);
    time.day = Digits(when + 8, 2);
    time.hour = Digits(when + 11, 2);
    time.minute = Digits(when + 14, 2);
    time.second = Digits(when + 17, 2);
    return time;
}

long long DayNumber(int year, int month, int day) {
    long long y = month <= 2 ? year - 1 : year;
    // Division truncates towards zero, so negative years are moved down by 399 first: year -1
    // lands in era -1.
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yearOfEra = y - era * 400;
    long long dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

long long DayNumberOf(const char* when) {
    StampTime time = StampTimeOf(when);
    return DayNumber(time.year, time.month, time.day);
}

long long TodayDayNumber() {
    std::time_t now = std::time(nullptr);
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
        char* end = nullptr;
        long long seconds = std::strtoll(epoch, &end, 10);
        // A value that is not a whole number of seconds from 0 up is ignored and the clock is
        // used.
        if (*end == '\0' && seconds >= 0) now = static_cast<std::time_t>(seconds);
    }
    // One thread: the C library's shared result is safe here.
    const std::tm* local = std::localtime(&now);
    if (local == nullptr) return static_cast<long long>(now / 86400);
    return DayNumber(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday);
}

std::string HumanDay(long long dayNumber) {
    StampTime date = DateOf(dayNumber);
    return std::to_string(date.day) + " " + kMonths[date.month - 1] + " " + std::to_string(date.year);
}

std::string MonthOf(long long dayNumber) {
    StampTime date = DateOf(dayNumber);
    return std::string(kMonths[date.month - 1]) + " " + std::to_string(date.year);
}

std::string HumanWhen(const char* when) {
    StampTime time = StampTimeOf(when);
    long long day = DayNumber(time.year, time.month, time.day);
    // % keeps the sign of a day before 1970; the added 7 turns -1 into 6, a Wednesday.
    long long weekday = ((day % 7) + 7) % 7;
    return std::string(kWeekdays[weekday]) + " " + HumanDay(day) + ", " + Two(time.hour) + ":" +
           Two(time.minute) + ":" + Two(time.second);
}

// Day 0 is 3 days after its Monday: (0 + 3) % 7 = 3, so MondayOf(0) is -3.
long long MondayOf(long long dayNumber) { return dayNumber - (((dayNumber + 3) % 7) + 7) % 7; }

std::string DayAndMonth(long long dayNumber) {
    StampTime date = DateOf(dayNumber);
    return std::to_string(date.day) + " " + kMonths[date.month - 1];
}

std::string IsoDay(long long dayNumber) {
    StampTime date = DateOf(dayNumber);
    std::string year = std::to_string(date.year);
    return std::string(year.size() < 4 ? 4 - year.size() : 0, '0') + year + "-" + Two(date.month) + "-" +
           Two(date.day);
}
