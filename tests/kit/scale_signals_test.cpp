// The X11 desktops' scale signals read from their texts and bytes: the
// variables, the root window's resources and XSETTINGS blobs, well formed
// and broken.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/x11/scale_signals.h"

namespace {

// A scale of 0 stands for no usable scale in the text, and a null text for a signal that is absent
// altogether.
struct TextCase {
    const char* name;
    const char* text;
    double scale;
};

// Accepted values run from 1 to 10 with both ends included. Anything outside, or with more than
// blanks around the number, gives 0 rather than the nearest limit.
TEST(ScaleSignals, Variables) {
    const TextCase cases[] = {
        {"two", "2", 2},
        {"one", "1", 1},
        {"ten, the largest", "10", 10},
        {"eleven", "11", 0},
        {"zero", "0", 0},
        {"below one", "0.5", 0},
        {"a fraction", "1.5", 1.5},
        {"a word", "big", 0},
        {"empty", "", 0},
        {"a number and more", "2x", 0},
        {"blanks around", " 2 ", 2},
        {"not a number", "nan", 0},
        {"infinite", "inf", 0},
        {"negative", "-2", 0},
        {"absent", nullptr, 0},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(ScaleFromVariable(c.text), c.scale) << c.name << ": expected " << c.scale;
    }
}

// The scale is the dpi over 96, so 192 gives 2 and 144 gives 1.5. A result below 1, such as 48 /
// 96, counts as no scale.
TEST(ScaleSignals, Resources) {
    const TextCase cases[] = {
        {"xrdb's 200 %", "Xft.dpi:\t192\n", 2},
        {"300 %", "Xft.dpi: 288\n", 3},
        {"150 %", "Xft.dpi: 144\n", 1.5},
        {"among others", "Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2},
        {"no new line at the end", "Xft.dpi: 192", 2},
        {"a wildcard", "*dpi: 192\n", 2},
        {"100 %", "Xft.dpi: 96\n", 1},
        {"below 100 %", "Xft.dpi: 48\n", 0},
        {"no Xft.dpi", "Xft.antialias: 1\n", 0},
        {"commented out", "! Xft.dpi: 192\n", 0},
        {"not a number", "Xft.dpi: high\n", 0},
        {"far too large", "Xft.dpi: 1e9\n", 0},
        {"empty", "", 0},
        {"absent", nullptr, 0},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(ScaleFromResources(c.text), c.scale) << c.name << ": expected " << c.scale;
    }
}

// An XSETTINGS blob as a settings daemon writes it.
struct Setting {
    uint8_t type;  // 0 integer, 1 string, 2 colour
    std::string name;
    // Written for type 0 only, as text is for type 1; the field that does not fit the type never
    // reaches the blob.
    int32_t integer = 0;
    std::string text = "";
};

struct Blob {
    bool bigEndian = false;
    std::vector<uint8_t> bytes;

    // Appends the low size bytes of value in the blob's byte order. With size 4, 7 becomes 07 00
    // 00 00 in little-endian and 00 00 00 07 in big-endian.
    void Number(uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            int shift = 8 * (bigEndian ? size - 1 - i : i);
            bytes.push_back(uint8_t(value >> shift));
        }
    }
    // Pads the whole blob to a multiple of 4, which equals padding the text only because each text
    // starts at such a multiple: the header takes 12 bytes, and 4-byte groups surround the names.
    void Padded(const std::string& text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        while (bytes.size() % 4 != 0) bytes.push_back(0);
    }
};

// UINT32_MAX for count means the true number of settings; another value lets a test write a header
// that disagrees with what follows.
std::vector<uint8_t> XSettings(const std::vector<Setting>& settings, bool bigEndian = false,
                               uint32_t count = UINT32_MAX) {
    Blob blob{bigEndian, {}};
    blob.bytes = {uint8_t(bigEndian ? 1 : 0), 0, 0, 0};
    blob.Number(7, 4);  // serial
    blob.Number(count == UINT32_MAX ? uint32_t(settings.size()) : count, 4);
    for (const Setting& s : settings) {
        blob.bytes.push_back(s.type);
        blob.bytes.push_back(0);
        blob.Number(uint32_t(s.name.size()), 2);
        blob.Padded(s.name);
        blob.Number(3, 4);  // last change
        if (s.type == 0) blob.Number(uint32_t(s.integer), 4);
        if (s.type == 1) {
            blob.Number(uint32_t(s.text.size()), 4);
            blob.Padded(s.text);
        }
        // A colour's value is 8 bytes, which a reader has to step over to find the next setting.
        // An unknown type gets no value at all.
        if (s.type == 2) blob.Number(0xffff, 4), blob.Number(0xffff, 4);
    }
    return blob.bytes;
}

const Setting kFactor2{0, "Gdk/WindowScalingFactor", 2};
// Xft/DPI is in 1024ths of a dpi, so this is 192 dpi, or scale 2, the same as kFactor2 gives.
// Telling which of the two won takes a case where they differ.
const Setting kDpi192{0, "Xft/DPI", 192 * 1024};
const Setting kTheme{1, "Net/ThemeName", 0, "Adwaita-dark"};
const Setting kColour{2, "Gtk/Colour"};

struct BlobCase {
    const char* name;
    std::vector<uint8_t> bytes;
    double scale;
};

TEST(ScaleSignals, XSettings) {
    // The theme comes first, so its value length sits at byte 36: 12 of header, 4 of type and name
    // length, 16 for the 13-letter name padded, 4 of last change.
    std::vector<uint8_t> lyingLength = XSettings({kTheme, kFactor2});
    // The theme's value length, now far past the end.
    for (int i = 0; i < 4; ++i) lyingLength[12 + 4 + 16 + 4 + i] = 0xff;
    std::vector<uint8_t> hugeName = XSettings({kFactor2});
    // Bytes 14 and 15 are the first setting's name length, after the header, type and pad byte;
    // the name now claims 65535 bytes.
    hugeName[14] = 0xff, hugeName[15] = 0xff;
    const BlobCase cases[] = {
        {"Xfce at 200 %: both", XSettings({kFactor2, kDpi192}), 2},
        {"the factor alone", XSettings({kFactor2}), 2},
        {"Xft/DPI alone", XSettings({kDpi192}), 2},
        {"Xft/DPI at 150 %", XSettings({{0, "Xft/DPI", 144 * 1024}}), 1.5},
        {"the factor wins over Xft/DPI", XSettings({kDpi192, {0, "Gdk/WindowScalingFactor", 1}}), 1},
        {"a factor of 0 leaves Xft/DPI", XSettings({{0, "Gdk/WindowScalingFactor", 0}, kDpi192}), 2},
        {"among strings and colours", XSettings({kTheme, kColour, kFactor2, kTheme}), 2},
        {"big-endian", XSettings({kTheme, kFactor2}, true), 2},
        {"big-endian Xft/DPI", XSettings({kDpi192}, true), 2},
        {"no scale set", XSettings({kTheme, kColour}), 0},
        {"no settings", XSettings({}), 0},
        {"a longer name alike", XSettings({{0, "Gdk/WindowScalingFactorX", 2}}), 0},
        {"the factor as a string", XSettings({{1, "Gdk/WindowScalingFactor", 0, "2"}}), 0},
        {"more settings counted than given", XSettings({kFactor2}, false, 2), 0},
        {"a string's length past the end", lyingLength, 0},
        {"a name's length past the end", hugeName, 0},
        {"an unknown type", XSettings({{9, "Odd"}, kFactor2}), 0},
        {"an unknown byte order",
         [] {
             auto b = XSettings({kFactor2});
             // Only 0 and 1 name a byte order here.
             b[0] = 2;
             return b;
         }(),
         0},
        {"too short for a header", {0, 0, 0, 0, 1, 0, 0, 0}, 0},
    };
    for (const BlobCase& c : cases) {
        EXPECT_EQ(ScaleFromXSettings(c.bytes.data(), c.bytes.size()), c.scale)
            << c.name << ": expected " << c.scale;
    }
}

// Every blob cut short: nothing read past the end (the sanitizers watch),
// and no scale from a blob that is not whole.
TEST(ScaleSignals, XSettingsCutShort) {
    // The factor goes last, so a cut at byte 100 of the 136 still holds all of Xft/DPI, yet must
    // give 0.
    std::vector<uint8_t> whole = XSettings({kTheme, kColour, kDpi192, kFactor2});
    const char* setting = nullptr;
    EXPECT_EQ(ScaleFromXSettings(whole.data(), whole.size(), &setting), 2);
    EXPECT_STREQ(setting, "Gdk/WindowScalingFactor");
    for (size_t length = 0; length < whole.size(); ++length) {
        // A copy of exactly the cut length, so that a read past it leaves the allocation instead
        // of landing in the rest of whole.
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(length));
        EXPECT_EQ(ScaleFromXSettings(cut.data(), cut.size()), 0) << "cut to " << length << " bytes";
    }
}

}  // namespace
