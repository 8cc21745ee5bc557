// Stand-ins for the parts of the kit that the font draws through: the front
// screen, colour numbers, the log and the hold. Tests steer and read them.
#pragma once

#include <string>
#include <vector>

struct MarkedBox {
    int x1, y1, x2, y2;
};

// Every box passed to MarkFrontScreenChanged since the last clear.
std::vector<MarkedBox>& MarkedBoxes();
// Every line passed to KitLog since the last clear.
std::vector<std::string>& LoggedLines();
// What HoldWhileInactive answers: true while the window is active.
void SetWindowOpen(bool open);
