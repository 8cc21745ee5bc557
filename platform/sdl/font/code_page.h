// Reading text in a code page: each system converts with its own library
// (linux/code_page.cpp, windows/code_page.cpp).
#pragma once

#include <cstdint>
#include <string>

constexpr int kUtf8CodePage = 65001;

// A reader of characters in one code page, kept by each font.
struct CodePageReader;

// A reader for the code page (932, 949, 936, 950); nullptr when the system
// cannot read it.
CodePageReader* OpenCodePageReader(int codePage);
void CloseCodePageReader(CodePageReader* reader);

// The Unicode code point of one character of length 1 or 2 bytes; 0 when
// its bytes are invalid in the code page.
uint32_t CodePointOfCharacter(CodePageReader* reader, const unsigned char* bytes, int length);

// All of text, read in the code page (kUtf8CodePage included), as UTF-8;
// false when any byte sequence is invalid or incomplete.
bool ConvertToUtf8(const std::string& text, int codePage, std::string* out);
