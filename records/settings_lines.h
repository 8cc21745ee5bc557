// Text lines of the settings file, read the way the file's home system reads
// text: CR LF is one LF, a lone CR stays, Ctrl-Z ends the file.
#pragma once

#include <cstddef>
#include <cstdio>

// The longest line, its LF included; a longer one is cut and its rest read
// as the next line.
inline constexpr std::size_t kMaxLineLength = 255;

struct TextStream {
    std::FILE* file = nullptr;
    bool ended = false;  // end of file or Ctrl-Z seen: nothing more is read
};

struct TextLine {
    char text[kMaxLineLength + 1] = {};  // the line's bytes, LF included, then a zero
    std::size_t length = 0;              // bytes in text, LF included
    bool has_lf = false;                 // false on a cut line and on a last line without LF
};

// Reads the next line into line: true when at least one character came.
bool ReadTextLine(TextStream& stream, TextLine& line);
