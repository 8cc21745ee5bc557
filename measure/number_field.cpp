// Number fields: a box cleared to the new text's width, then the text.
#include <charconv>
#include <cstring>

#include "measure/layout.h"
#include "measure/number_field.h"
#include "platform/kit.h"
#include "records/settings.h"

int FormatDecimal(int value, char (&text)[kFieldTextSize]) {
    const auto result = std::to_chars(text, text + kFieldTextSize - 1, value);
    *result.ptr = '\0';
    return static_cast<int>(result.ptr - text);
}

int FormatRate(int passes, char (&text)[kFieldTextSize]) {
    const int digits = FormatDecimal(passes, text);
    const int suffix = static_cast<int>(std::strlen(layout::kRateSuffix));
    std::memcpy(text + digits, layout::kRateSuffix, suffix + 1);
    return digits + suffix;
}

void DrawNumberField(int value, int x, int y, int bottom) {
    char text[kFieldTextSize];
    const int length = FormatDecimal(value, text);
    // The box fits the new text only; the old text is not measured.
    FillBox(x, y, x + layout::kBoxWidthPerChar * length, bottom, Settings.BackCol, 1);
    DrawTextAt(x, y, text, Settings.TextCol, 0);
}
