// The frame every chart of the page shares: an SVG that scales with its
// viewBox, a <title> for screen readers, a value axis fitted to the data with
// its title and unit, and a time or date axis below.
#pragma once

#include <string>

constexpr int kChartWidth = 640;
constexpr int kChartHeight = 316;
constexpr int kPlotLeft = 84;
constexpr int kPlotRight = 624;
constexpr int kPlotTop = 14;
constexpr int kPlotBottom = 234;

// Values in the chart's own whole unit (presses, or tenths of a press per
// second), from `from` to `to` in steps of `step`.
struct ValueAxis {
    long long from = 0;
    long long to = 1;
    long long step = 1;
    bool tenths = false;  // labels read value / 10
};

// The fewest round steps (1, 2, 5 times a power of ten) that show low to high
// in at most five intervals; from 0 when fromZero.
ValueAxis FitAxis(long long low, long long high, bool fromZero, bool tenths);
double YOf(const ValueAxis& axis, double value);
double XOf(double share);  // 0 at the plot's left, 1 at its right
// A coordinate with one decimal.
std::string Px(double value);
std::string AxisLabel(const ValueAxis& axis, long long value);

// height: the chart's own, when it holds more than the plot and its axis.
void OpenChart(std::string* page, const char* id, const std::string& title, int height = kChartHeight);
// Grid lines with their labels, and the axis title written up the side.
void DrawValueAxis(std::string* page, const ValueAxis& axis, const char* title);
void DrawXTick(std::string* page, double x, const std::string& label, const char* anchor = "middle");
void DrawXTitle(std::string* page, const std::string& title, int height = kChartHeight);
// A short mark under the plot where a tick stands.
void DrawXMark(std::string* page, double x);
void CloseChart(std::string* page);
