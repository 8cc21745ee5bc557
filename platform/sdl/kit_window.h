// Opening the kit's window.
#pragma once

struct KitConfig;
struct SDL_Window;

// Creates the window from the configured values: fixed size, caption and
// icon, placed so that its outer frame is centred on the primary screen,
// then shown and raised. nullptr when it cannot be made (reason logged).
SDL_Window* OpenKitWindow(const KitConfig& config);
