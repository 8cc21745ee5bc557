// How often the window's pixels may go out. Where every present costs a
// redraw of the whole window (SDL's renderer on Wayland) and the desktop
// shows a new picture only once per frame anyway, a present waits for the
// compositor's next frame; it is never held longer than kLongestPresentHold
// (a hidden window gets no frames). Elsewhere every present goes out at once.
//
// Implemented by linux/present_pace.cpp and windows/present_pace.cpp.
#pragma once

#include <cstdint>

struct SDL_Window;

constexpr unsigned kLongestPresentHold = 30;  // milliseconds

// Whether a present may go out now (`millis`: the pass's millisecond); when
// it may, the next one waits for the frame that shows this one. Never
// blocks, never reads a clock.
bool PresentMayGoNow(SDL_Window* window, uint64_t millis);
// Forgets the frame being waited for (a new window, a lost surface).
void ResetPresentPace();
