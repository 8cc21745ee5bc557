// Text of the number fields, shared by the run's drawing steps.
#pragma once

// Room for the longest text a field shows: "-2147483648 fps" and its zero.
inline constexpr int kFieldTextSize = 16;

// Writes value in decimal (a minus sign first when negative), zero-terminated;
// returns its length.
int FormatDecimal(int value, char (&text)[kFieldTextSize]);
// Writes "<passes> fps", zero-terminated; returns its length.
int FormatRate(int passes, char (&text)[kFieldTextSize]);
