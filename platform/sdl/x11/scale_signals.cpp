// Reading the X11 desktops' scale signals from their texts and bytes.
#include "platform/sdl/x11/scale_signals.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr double kDpiOfOneToOne = 96;
constexpr double kLargestScale = 10;
// XSETTINGS keeps Xft/DPI in 1/1024 dots per inch.
constexpr double kXSettingsDpiUnit = 1024;

// A whole text that is a number from 1 to kLargestScale (surrounding
// blanks allowed); 0 otherwise.
double ScaleInRange(const char* text, double divisor) {
    if (text == nullptr) return 0;
    char* end = nullptr;
    // strtod sets errno on overflow or underflow but does not clear it on success, so an old error
    // left here would reject a good number.
    errno = 0;
    double value = strtod(text, &end);
    if (end == text || errno != 0) return 0;
    while (*end == ' ' || *end == '\t' || *end == '\n') ++end;
    if (*end != '\0' || !std::isfinite(value)) return 0;
    value /= divisor;
    // The range is checked after the division: with a divisor of 96, "144" gives 1.5, while "72"
    // gives 0.75 and so 0, which callers take as no signal.
    return value >= 1 && value <= kLargestScale ? value : 0;
}

// XSETTINGS values are CARD8, CARD16 and CARD32 in the byte order that the
// blob's first byte names, every item padded to four bytes.
struct Reader {
    const unsigned char* bytes;
    size_t length;
    size_t at = 0;
    bool bigEndian = false;

    // Written as a subtraction so that a huge count cannot wrap around; this relies on `at` never
    // passing `length`.
    bool Has(size_t count) const { return count <= length - at; }
    // Does no bounds check of its own: the caller must have asked Has for these bytes first.
    uint32_t Number(size_t size) {
        uint32_t value = 0;
        for (size_t i = 0; i < size; ++i) {
            // Takes the most significant byte first in either order: the little-endian bytes 2C 01
            // are read as 01, then 2C, giving 300.
            size_t byte = bigEndian ? i : size - 1 - i;
            value = value << 8 | bytes[at + byte];
        }
        at += size;
        return value;
    }
    bool Skip(size_t count) {
        if (!Has(count)) return false;
        at += count;
        return true;
    }
};

// Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
size_t PaddedToFour(size_t count) { return (count + 3) & ~size_t(3); }

enum XSettingType { kInteger = 0, kString = 1, kColour = 2 };

}  // namespace

double ScaleFromVariable(const char* value) { return ScaleInRange(value, 1); }

double ScaleFromResources(const char* text) {
    if (text == nullptr) return 0;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(text);
    if (database == nullptr) return 0;
    char* type = nullptr;
    XrmValue value{};
    double scale = 0;
    // ScaleInRange reads up to a zero byte, so the value must hold one within its stated size.
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr &&
        value.size > 0 && memchr(value.addr, '\0', value.size) != nullptr) {
        scale = ScaleInRange(value.addr, kDpiOfOneToOne);
    }
    // The value's text belongs to the database, so it is parsed before this call.
    XrmDestroyDatabase(database);
    return scale;
}

double ScaleFromXSettings(const unsigned char* bytes, size_t length, const char** setting) {
    Reader in{bytes, length};
    if (bytes == nullptr || !in.Has(12) || bytes[0] > 1) return 0;
    in.bigEndian = bytes[0] == 1;
    in.Skip(8);  // byte order, padding, serial
    uint32_t settings = in.Number(4);
    double windowScale = 0, dpiScale = 0;
    for (uint32_t i = 0; i < settings; ++i) {
        if (!in.Has(4)) return 0;
        unsigned type = in.Number(1);
        in.Skip(1);
        size_t nameLength = in.Number(2);
        if (!in.Has(PaddedToFour(nameLength) + 4)) return 0;
        const char* name = reinterpret_cast<const char*>(bytes + in.at);
        in.Skip(PaddedToFour(nameLength) + 4);  // the name, its padding, its last change
        auto named = [&](const char* wanted) {
            return nameLength == strlen(wanted) && memcmp(name, wanted, nameLength) == 0;
        };
        if (type == kInteger) {
            if (!in.Has(4)) return 0;
            auto value = int32_t(in.Number(4));
            if (named("Gdk/WindowScalingFactor") && value >= 1 && value <= kLargestScale) windowScale = value;
            // The unit and the base DPI are both divided out: 147456 / 1024 / 96 is 1.5.
            if (named("Xft/DPI") && value > 0) {
                double scale = value / kXSettingsDpiUnit / kDpiOfOneToOne;
                dpiScale = scale >= 1 && scale <= kLargestScale ? scale : 0;
            }
        } else if (type == kString) {
            if (!in.Has(4)) return 0;
            size_t valueLength = in.Number(4);
            if (!in.Skip(PaddedToFour(valueLength))) return 0;
        } else if (type == kColour) {
            if (!in.Skip(8)) return 0;
        } else {
            // The size of an unknown type is not known, so the next setting cannot be found; the
            // scales read so far are dropped too.
            return 0;
        }
    }
    // The window factor wins over the DPI when both are present. The name written here has meaning
    // only when the returned scale is not 0.
    if (setting != nullptr) *setting = windowScale != 0 ? "Gdk/WindowScalingFactor" : "Xft/DPI";
    return windowScale != 0 ? windowScale : dpiScale;
}
