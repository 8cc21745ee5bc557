// The settings record and the reader of "mashmeter.ini".
#pragma once

#include <cstdint>

// The seven values of the settings file, one field per key.
struct Settings {
    bool AntiAlias = false;
    bool FontBold = false;
    char FontName[256] = {};  // zero-terminated; empty means the built-in face
    int32_t FontSize = 0;
    int32_t AntiAliasType = 0;
    int32_t TextCol = 0;  // colour numbers
    int32_t BackCol = 0;
};

// Filled once by LoadSettings, read-only afterwards.
extern struct Settings Settings;

// Fills Settings from "mashmeter.ini" in the working directory: 0 once seven
// setting lines were read, -1 on any failure.
int LoadSettings();
