/*
 * Turns text and numbers into strings for the HTML page. AppendEscaped walks its input and asks
 * Utf8Length, at a byte from 0x80 up, whether a whole sequence may pass unchanged. OneDecimal and
 * Grouped build their results from integer digits, so the locale has no say in them.
 */
#include "report/html_text.h"

#include <cmath>

namespace {

// Length of the valid UTF-8 sequence at text[at], or 0.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong forms, so
    // these give 0. The test for 3 also lets 0xF5 and above through; the next check turns them
    // away.
    std::size_t length = lead >= 0xF0 && lead <= 0xF4  ? 4
                         : lead >= 0xE0                ? 3
                         : lead >= 0xC2 && lead < 0xE0 ? 2
                                                       : 0;
    if (lead >= 0xF5 || length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    }
    unsigned char second = byte(at + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
        return 0;  // overlong forms, surrogates, beyond U+10FFFF
    }
    return length;
}

}  // namespace

void AppendEscaped(std::string* out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '&':
                *out += "&amp;";
                continue;
            case '<':
                *out += "&lt;";
                continue;
            case '>':
                *out += "&gt;";
                continue;
            case '"':
                *out += "&quot;";
                continue;
            case '\'':
                *out += "&#39;";
                continue;
            default:
                break;
        }
        // Tabs, line ends and 0x7F become U+FFFD too, and a broken sequence is replaced byte by
        // byte.
        if (c >= 0x20 && c < 0x7F) {
            *out += static_cast<char>(c);
        } else if (std::size_t length = c >= 0x80 ? Utf8Length(text, i) : 0; length > 0) {
            out->append(text.substr(i, length));
            // The loop's own ++i steps over the sequence's last byte.
            i += length - 1;
        } else {
            *out += "\xEF\xBF\xBD";
        }
    }
}

std::string Escaped(std::string_view text) {
    std::string out;
    AppendEscaped(&out, text);
    return out;
}

std::string OneDecimal(double value) {
    long long tenths = std::llround(value * 10);
    std::string sign = tenths < 0 ? "-" : "";
    // The sign is kept apart because -5 / 10 is 0, so -0.5 would lose its minus. -0.04 rounds to 0
    // tenths and gets none.
    if (tenths < 0) tenths = -tenths;
    return sign + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string Grouped(long long value) {
    unsigned long long magnitude = static_cast<unsigned long long>(value);
    // Negating as unsigned also works for the smallest long long, whose magnitude no long long can
    // hold.
    if (value < 0) magnitude = 0 - magnitude;
    std::string digits = std::to_string(magnitude);
    std::string grouped = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}
