// The settings' font choices, handed to the kit.
#pragma once

#include "records/settings.h"

// Hands the font choices of settings to the kit's default font.
void ApplyFontSettings(const struct Settings& settings);
