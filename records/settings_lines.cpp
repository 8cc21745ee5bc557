#include "records/settings_lines.h"

namespace {

constexpr int kCtrlZ = 0x1A;

// The next character of the text stream, or EOF once the file or a Ctrl-Z ended it.
int NextChar(TextStream& stream) {
    if (stream.ended) {
        return EOF;
    }
    int c = std::getc(stream.file);
    if (c == EOF || c == kCtrlZ) {
        stream.ended = true;
        return EOF;
    }
    if (c == '\r') {
        int next = std::getc(stream.file);
        if (next == '\n') {
            return '\n';
        }
        if (next != EOF) {
            std::ungetc(next, stream.file);  // a Ctrl-Z here still ends the file on the next read
        }
    }
    return c;
}

}  // namespace

bool ReadTextLine(TextStream& stream, TextLine& line) {
    line.length = 0;
    line.has_lf = false;
    while (line.length < kMaxLineLength) {
        int c = NextChar(stream);
        if (c == EOF) {
            break;
        }
        line.text[line.length++] = static_cast<char>(c);
        if (c == '\n') {
            line.has_lf = true;
            break;
        }
    }
    line.text[line.length] = '\0';
    return line.length > 0;
}
