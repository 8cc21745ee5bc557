// A hang-up (SIGHUP: the terminal that started the program has gone) ends
// the game the way closing the window does, as SDL makes SIGTERM and SIGINT
// do: the run in progress ends as at a close and the program exits with 0.
//
// Implemented by linux/hang_up.cpp; windows/hang_up.cpp has nothing to catch.
#pragma once

// Catches SIGHUP from now on, unless the program was started with it
// ignored (nohup): then it stays ignored.
void CatchHangUp();
// Whether a hang-up has arrived since CatchHangUp.
bool HangUpArrived();
