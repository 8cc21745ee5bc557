// The value rules of the settings file: boolean, text, decimal, hexadecimal.
// A value never includes its line's LF.
#pragma once

#include <cstdint>
#include <string_view>

// 0 with flag set on "true..." or "false...", -1 on anything else.
int ReadBooleanValue(std::string_view value, bool& flag);

// Copies value byte for byte into a field of field_size bytes, zero-terminated
// and zero-filled; a value too long for the field keeps its first bytes.
void ReadTextValue(std::string_view value, char* field, std::size_t field_size);

// A decimal number; empty_at_end is the result of an empty value on a line
// without LF (the file's last line ending with "=").
int32_t ReadDecimalValue(std::string_view value, bool line_has_lf, int32_t empty_at_end);

// An unsigned hexadecimal number without prefix, at most 7FFFFFFF.
int32_t ReadHexValue(std::string_view value);
