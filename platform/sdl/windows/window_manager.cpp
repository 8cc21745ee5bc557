// The window manager on Windows: the frame is known as soon as the window exists,
// and a running copy's window is found by its class and title.
#include "platform/sdl/seams/window_manager.h"

#include <windows.h>

#include <cstdio>

bool WindowManagerReportsFrames(SDL_Window*) { return true; }

void RaiseRunningCopy(const char* title, char* what, size_t whatSize) {
    // SDL names the class of every window it makes "SDL_app".
    HWND window = FindWindowA("SDL_app", title);
    if (window == nullptr) {
        snprintf(what, whatSize, "its window was not found");
        return;
    }
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    bool raised = SetForegroundWindow(window) != 0;
    snprintf(what, whatSize, raised ? "its window was brought to the front"
                                    : "Windows did not let its window come to the front");
}
