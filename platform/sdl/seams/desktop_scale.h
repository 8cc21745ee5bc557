// The display scale an X11 desktop asks of its programs, read once from the
// signals its desktops leave, in the order SDL 3 and GLFW read them:
//   1. SDL_VIDEO_X11_SCALING_FACTOR, a number from 1 to 10 (the player's own);
//   2. Xft.dpi in the root window's resources (RESOURCE_MANAGER) / 96;
//   3. XSETTINGS: Gdk/WindowScalingFactor, else Xft/DPI / 1024 / 96;
//   4. GDK_SCALE;
//   5. otherwise 1.
//
// Implemented by x11/desktop_scale.cpp.
#pragma once

#include <cstddef>

// The scale, and which signal gave it (for the log) in `source`.
double ReadDesktopScale(char* source, size_t sourceSize);
