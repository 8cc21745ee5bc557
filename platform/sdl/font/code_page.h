// Converting text from a code page to UTF-8, by each system's own converter.
#pragma once

#include <string>

// text read in codePage (an iconv name such as "CP932") as UTF-8 in *out;
// false when any byte sequence is invalid or incomplete.
bool CodePageToUtf8(const char* codePage, const std::string& text, std::string* out);
