// The program's icon, a 48 x 48 BMP file of 32 bits with alpha built into
// the program (made from resources/mashmeter.svg).
#pragma once

#include <cstddef>

extern const unsigned char kWindowIconBmp[];
extern const size_t kWindowIconBmpSize;
