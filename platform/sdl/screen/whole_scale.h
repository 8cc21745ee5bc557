// The whole-number block size for a desktop's display scale, the same rule
// on every system.
#pragma once

// The whole part of `scale`, capped so that the 640 x 480 game pixels fit
// the usable area of the display at displayIndex (and kMaxPixelScale), at
// least 1. The log says when the cap took a block size away.
int WholeScaleThatFits(double scale, int displayIndex);
