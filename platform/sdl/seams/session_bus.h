// The desktop's message bus, which SDL asks about the screen saver and input
// methods.
#pragma once

// Where no session bus runs (a login over ssh, a bare X server), asking for
// one would start a bus daemon of its own that outlives the program; this
// makes such a question fail at once instead. Call before SDL starts.
void KeepSessionBusFromStarting();
