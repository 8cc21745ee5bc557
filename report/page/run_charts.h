// The last run's two pictures: its rate over the ten seconds (over the best
// run's), and the histogram of the intervals between its presses.
#pragma once

#include <string>
#include <vector>

#include "report/page/page_figures.h"
#include "report/run_figures.h"

// best empty: the last run is the best (or there is none), drawn once.
void AppendRateChart(std::string* page, const std::vector<CurvePoint>& last,
                     const std::vector<CurvePoint>& best, bool lastIsBest);
void AppendRhythmChart(std::string* page, const Rhythm& rhythm);
