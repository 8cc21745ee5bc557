// Progress by day: each day's best and mean of the finished runs, the mean of
// the last ten finished runs as a line, the game's best score as steps, and
// the days with runs cut short marked under them. Days are merged into at
// most kMaxProgressColumns columns, so the picture's size does not grow with
// the runs.
#pragma once

#include <string>

#include "report/page/page_figures.h"

void AppendProgressChart(std::string* page, const Progress& progress);
