// Text for the page: escaped for HTML, and numbers written the same way on
// every system (no locale, no C library float formatting).
#pragma once

#include <string>
#include <string_view>

// &, <, >, " and ' as character references; bytes that are not printable
// ASCII or valid UTF-8 become U+FFFD.
void AppendEscaped(std::string* out, std::string_view text);
std::string Escaped(std::string_view text);
// A count with its thousands grouped: "100,000".
std::string Grouped(long long value);
// value with one decimal, rounded half away from zero: "12.5".
std::string OneDecimal(double value);
