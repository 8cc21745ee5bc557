// The ways an X11 desktop tells its programs its display scale, each read
// from the text or bytes the desktop leaves: a variable's value, the X
// resources of the root window (RESOURCE_MANAGER, what xrdb loads) and the
// XSETTINGS of the settings daemon. Each returns the scale it gives, or 0
// when it gives none (missing, malformed, out of range). What these read is
// outside input: every length is checked.
#pragma once

#include <cstddef>

// SDL_VIDEO_X11_SCALING_FACTOR or GDK_SCALE: a number from 1 to 10.
double ScaleFromVariable(const char* value);
// Xft.dpi of the resources' text, / 96.
double ScaleFromResources(const char* text);
// What an _XSETTINGS_SETTINGS blob gives: Gdk/WindowScalingFactor, else
// Xft/DPI / 1024 / 96. `setting`, when given, is set to the name of the
// setting that gave the scale.
double ScaleFromXSettings(const unsigned char* bytes, size_t length, const char** setting = nullptr);
