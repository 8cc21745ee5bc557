// The number fields of the run's screen, and their text.
#pragma once

// Room for the longest text a field shows: "-2147483648 fps" and its zero.
inline constexpr int kFieldTextSize = 16;

// Writes value in decimal (a minus sign first when negative), zero-terminated;
// returns its length.
int FormatDecimal(int value, char (&text)[kFieldTextSize]);
// Writes "<passes> fps", zero-terminated; returns its length.
int FormatRate(int passes, char (&text)[kFieldTextSize]);
// Clears a box 20 pixels wide per character of the value's decimal text,
// from (x, y) to bottom, and draws the value there.
void DrawNumberField(int value, int x, int y, int bottom);
