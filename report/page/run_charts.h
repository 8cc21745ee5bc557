// The last run's two pictures: its rate over the ten seconds (over the best
// run's), and the histogram of the intervals between its presses.
#pragma once

#include <string>
#include <vector>

#include "report/run_figures.h"

// best empty: the last run is the best, drawn once.
void AppendRateChart(std::string* page, const std::vector<int>& last, const std::vector<int>& best);
void AppendRhythmChart(std::string* page, const Rhythm& rhythm);
