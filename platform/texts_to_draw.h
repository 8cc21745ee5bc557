// Beside the kit's contract (kit.h), what the SDL kit needs to know of the
// program: the texts it will draw, handed over by the game's main() before
// the kit starts. The default font then takes only a face whose character
// map has a glyph for every character of them, so no text shows boxes; with
// none handed over, any face is taken. Implemented in
// platform/sdl/font/face_coverage.cpp; the scripted kit draws no text and
// has no need of it.
#pragma once

// texts: count Shift-JIS strings that live as long as the program.
void SetTextsToDraw(const char* const* texts, int count);
