// "History.html": one page with everything inline (styles, SVG), no script,
// no link to anything outside it.
#pragma once

#include <string>

#include "report/history_reader.h"

// today: the local date as a day number (report/page/calendar.h), for
// "today" in the headline.
std::string BuildHistoryPage(const HistoryReading& reading, long long today);
// The same, today from the clock (or SOURCE_DATE_EPOCH).
std::string BuildHistoryPage(const HistoryReading& reading);
