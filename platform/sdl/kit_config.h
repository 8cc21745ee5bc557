// What the configuring calls recorded before InitKit.
#pragma once

// The program's own icon; the only icon number the kit carries.
constexpr int kProgramIconId = 256;

struct KitConfig {
    int width = 640;
    int height = 480;
    int colourBits = 16;
    int refreshRate = 60;
    char title[256] = {};
    bool windowed = true;
    int iconId = kProgramIconId;
};

const KitConfig& CurrentKitConfig();
