// A face name from the settings file as the font lookup wants it: UTF-8.
#pragma once

#include <string>
#include <string_view>

// Whether text is well-formed UTF-8: no code point above U+10FFFF, no
// overlong form, no surrogate, no stray or missing continuation byte.
bool IsStrictUtf8(std::string_view text);

// The face name as UTF-8: kept when it is strict UTF-8, else read in the code
// page of the character set (CP932 for Shift-JIS). Empty when it cannot be
// read either way.
std::string FaceNameAsUtf8(const char* face, int characterSet);
