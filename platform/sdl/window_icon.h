// The program's icon, a 48 x 48 BMP file built into the program.
#pragma once

#include <cstddef>

extern const unsigned char kWindowIconBmp[];
extern const size_t kWindowIconBmpSize;
