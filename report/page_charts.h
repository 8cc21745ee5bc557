// The page's three pictures, as inline SVG. Every bar and point carries its
// numbers in data- attributes, so that what is drawn can be checked.
#pragma once

#include <string>
#include <vector>

#include "report/history_reader.h"
#include "report/run_figures.h"

// Presses per half second: the last run's bars beside the best run's.
void AppendPaceChart(std::string* page, const std::vector<int>& last, const std::vector<int>& best);
// The histogram of intervals between the last run's presses.
void AppendRhythmChart(std::string* page, const Rhythm& rhythm);
// Every kept run's score in order, with the best so far.
void AppendProgressChart(std::string* page, const HistoryReading& reading);
