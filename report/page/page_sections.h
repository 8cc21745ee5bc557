// The page's text: the headline, the last run's figures, the key of each
// chart and the table of the last runs. Numbers shown are also carried in
// data- attributes, so that what is shown can be checked.
#pragma once

#include <string>

#include "report/history_reader.h"
#include "report/page/page_figures.h"
#include "report/run_figures.h"

// Presses over ten seconds as presses per second: 62 -> "6.2".
std::string RateOf(long presses);
// A number with its sign, the minus as a printed minus: "+0.8", "−1.2".
std::string SignedDecimal(double value);

void AppendHeadline(std::string* page, const Headline& headline);
// The last run in a sentence: what it came to, or, cut short, how long it
// was played and how fast.
void AppendLastRunLine(std::string* page, const RunSummary& last);
void AppendLastRunFigures(std::string* page, const RunSummary& last, const Fatigue& fatigue,
                          const Rhythm& rhythm);
void AppendTable(std::string* page, const HistoryReading& reading);
