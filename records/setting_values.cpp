/*
 * Converts the text after a setting's "=" into a flag, a fixed text field or a 32-bit number. Only
 * the boolean reader can refuse a value. The number readers stop at the first character that does
 * not fit and clamp what is too large.
 */
#include "records/setting_values.h"

#include <algorithm>
#include <cstring>

namespace {

// A decimal value is converted from a 16-byte field: its first 15 characters count.
constexpr std::size_t kDecimalFieldChars = 15;
// Kept in 64 bits so that one more than the limit can be computed without overflow.
constexpr int64_t kInt32Max = 2147483647;

bool IsSkippedBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

int ReadBooleanValue(std::string_view value, bool& flag) {
    // Only the beginning is compared, in exact case: "true1" sets the flag, while "True" is
    // refused and leaves it as it was.
    if (value.starts_with("true")) {
        flag = true;
        return 0;
    }
    if (value.starts_with("false")) {
        flag = false;
        return 0;
    }
    return -1;
}

void ReadTextValue(std::string_view value, char* field, std::size_t field_size) {
    // One byte stays free for the closing zero, so field_size must be at least 1.
    std::size_t length = std::min(value.size(), field_size - 1);
    std::memset(field, 0, field_size);
    std::memcpy(field, value.data(), length);
}

int32_t ReadDecimalValue(std::string_view value, bool line_has_lf, int32_t empty_at_end) {
    if (value.empty() && !line_has_lf) {
        return empty_at_end;
    }
    // Blanks, the sign and leading zeros use up some of the fifteen characters too.
    std::string_view text = value.substr(0, kDecimalFieldChars);
    std::size_t at = 0;
    while (at < text.size() && IsSkippedBlank(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // Fifteen digits cannot overflow 64 bits; the clamp comes at the end.
    int64_t magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        magnitude = magnitude * 10 + (text[at] - '0');
    }
    if (negative) {
        return static_cast<int32_t>(std::max(-magnitude, -kInt32Max - 1));
    }
    return static_cast<int32_t>(std::min(magnitude, kInt32Max));
}

int32_t ReadHexValue(std::string_view value) {
    int64_t number = 0;
    for (char c : value) {
        int digit = HexDigit(c);
        if (digit < 0) {
            break;
        }
        // Once above the limit the result is the limit, however many digits follow.
        number = std::min(number * 16 + digit, kInt32Max + 1);
    }
    // The loop stops growing at 80000000 hex, one above the largest result, so that value and
    // larger ones all give 7FFFFFFF.
    return static_cast<int32_t>(std::min(number, kInt32Max));
}
