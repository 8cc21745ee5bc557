// The SDL hints that the count's exactness and the loop's speed rest on.
// SDL lets an environment variable of a hint's name win over a hint set at
// normal priority, and players set some of these globally for other games
// (SDL_RENDER_VSYNC=1 makes every present wait for the display's frame):
// the kit sets them at override priority, and the log names each player's
// variable that it overrides. Variables that choose a desktop
// (SDL_VIDEODRIVER) stay the player's.
#pragma once

// Sets `name` to `value` at override priority; a player's variable of that
// name with another value is noted in the log.
void OverrideHint(const char* name, const char* value);
// Before SDL starts: presents never wait for vsync, joysticks are updated by
// the kit.
void SetHintsBeforeStart();
// Once the video driver is known: how the window's pixels reach it.
void ChooseWindowSurface(const char* driver);
