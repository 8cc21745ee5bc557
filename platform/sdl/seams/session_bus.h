// The desktop's message bus, which SDL asks about the screen saver and input
// methods.
//
// Implemented by linux/session_bus.cpp; windows/session_bus.cpp has no bus
// to keep.
#pragma once

// Where no session bus runs (a login over ssh, a bare X server), asking for
// one would start a bus daemon of its own that outlives the program; this
// makes such a question fail at once instead. Call before SDL starts.
void KeepSessionBusFromStarting();
