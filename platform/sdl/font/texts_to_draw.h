// The texts the program will draw, handed to the kit by the program before
// it starts (app/main.cpp). The default font takes only a face whose
// character map has a glyph for every character of them, so no text shows
// boxes; with none handed over, any face is taken. Kept in
// face_coverage.cpp.
#pragma once

// texts: count Shift-JIS strings that live as long as the program.
void SetTextsToDraw(const char* const* texts, int count);
