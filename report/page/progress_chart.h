// Progress over time: each column's best and mean of the finished runs, the
// mean of the last ten finished runs as a line (broken over long pauses),
// each column's fastest second, and the runs cut short counted in a strip
// under the dates. Columns are days, weeks, months or years
// (report/page/time_axis.h), so the picture's size does not grow with the
// runs. The same values follow in a table, folded under the chart.
#pragma once

#include <string>

#include "report/page/page_figures.h"

void AppendProgressChart(std::string* page, const Progress& progress);
// Each column's mean spread of the intervals between presses: the rhythm's
// steadiness over time, under the rate's chart.
void AppendSteadinessChart(std::string* page, const Progress& progress);
void AppendProgressTable(std::string* page, const Progress& progress);
