// The page's one style sheet: light and dark colours, and a layout that fits
// any width.
#pragma once

extern const char kPageStyle[];
