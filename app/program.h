// Start-up, the main loop and shut-down of the game.
#pragma once

// Configures and starts the kit, loads the files, runs measurements until the
// window is closed. Returns the process exit code: 0, or -1 on a failed start.
int RunProgram();
