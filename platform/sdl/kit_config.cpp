// The configuring calls: they only record their values for InitKit.
#include "platform/kit.h"
#include "platform/sdl/screen/front_screen.h"
#include "platform/sdl/kit_config.h"

#include <cstring>

namespace {

KitConfig config;

}  // namespace

const KitConfig& CurrentKitConfig() { return config; }

int SetScreenMode(int width, int height, int colourBits, int refreshRate) {
    // The front screen has one fixed size; a window of another size would
    // show part of it or garbage beside it.
    if (width != kScreenWidth || height != kScreenHeight) return -1;
    config.width = width;
    config.height = height;
    config.colourBits = colourBits;
    config.refreshRate = refreshRate;
    return 0;
}

int SetWindowTitle(const char* title) {
    if (title == nullptr) return -1;
    size_t length = strnlen(title, sizeof config.title - 1);
    memcpy(config.title, title, length);
    config.title[length] = '\0';
    return 0;
}

int ChangeWindowMode(int windowed) {
    config.windowed = windowed != 0;
    return 0;
}

int SetWindowIcon(int iconId) {
    config.iconId = iconId;
    return 0;
}
