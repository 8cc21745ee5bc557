// "History.html": one page with everything inline (styles, SVG), no script,
// no link to anything outside it.
#pragma once

#include <string>

#include "report/history_reader.h"

std::string BuildHistoryPage(const HistoryReading& reading);
