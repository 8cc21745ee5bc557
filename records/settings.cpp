/*
 * Loads the settings by applying lines from the file until seven setting lines have been counted.
 * ReadSettings finds each line's kind by its prefix, strips the prefix and the LF, and lets
 * ApplyValue convert the rest into the matching field. LoadSettings opens and closes the file
 * around it and passes the program's one shared record, which is therefore filled in place, line
 * by line.
 */
#include "records/settings.h"

#include <string_view>

#include "records/setting_values.h"
#include "records/file_notes.h"
#include "records/settings_file.h"
#include "records/settings_lines.h"
#include "records/settings_reader.h"

// The variable hides the type of the same name, so the type has to be written "struct Settings"
// from here on.
struct Settings Settings;

namespace {

constexpr const char* kSettingsFile = "mashmeter.ini";
constexpr int kSettingLinesInFile = 7;

enum class LineKind { AntiAlias, FontBold, FontName, FontSize, AntiAliasType, TextCol, BackCol, Comment };

struct LineStart {
    std::string_view prefix;
    LineKind kind;
};

// Compared in this order; none is the beginning of another.
constexpr LineStart kLineStarts[] = {
    {"AntiAlias=", LineKind::AntiAlias},
    {"FontBold=", LineKind::FontBold},
    {"FontName=", LineKind::FontName},
    {"FontSize=", LineKind::FontSize},
    {"AntiAliasType=", LineKind::AntiAliasType},
    {"TextCol=", LineKind::TextCol},
    {"BackCol=", LineKind::BackCol},
    {"//", LineKind::Comment},
};

// Applies one setting line's value to its field: 0, or -1 for a bad boolean.
int ApplyValue(LineKind kind, std::string_view value, bool has_lf, struct Settings& into) {
    switch (kind) {
        case LineKind::AntiAlias:
            return ReadBooleanValue(value, into.AntiAlias);
        case LineKind::FontBold:
            return ReadBooleanValue(value, into.FontBold);
        case LineKind::FontName:
            // A line has at most 255 bytes, nine of them "FontName=", so at most 246 reach this
            // 256-byte field.
            ReadTextValue(value, into.FontName, sizeof into.FontName);
            return 0;
        case LineKind::FontSize:
            into.FontSize = ReadDecimalValue(value, has_lf, 12);
            return 0;
        case LineKind::AntiAliasType:
            into.AntiAliasType = ReadDecimalValue(value, has_lf, 0);
            return 0;
        case LineKind::TextCol:
            into.TextCol = ReadHexValue(value);
            return 0;
        case LineKind::BackCol:
            into.BackCol = ReadHexValue(value);
            return 0;
        case LineKind::Comment:
            return 0;
    }
    // Reached only by a value outside LineKind, as each kind returns above.
    return -1;
}

}  // namespace

int ReadSettings(std::FILE* file, struct Settings& into) {
    // One stream serves all lines, because it remembers that a Ctrl-Z has ended the file.
    TextStream stream{file};
    TextLine line;
    int setting_lines = 0;
    while (setting_lines < kSettingLinesInFile) {
        if (!ReadTextLine(stream, line)) {
            return -1;  // the file ended before the seventh setting line
        }
        std::string_view text(line.text, line.length);
        const LineStart* start = nullptr;
        for (const LineStart& candidate : kLineStarts) {
            if (text.starts_with(candidate.prefix)) {
                start = &candidate;
                break;
            }
        }
        // An empty line fails here too, since its LF matches no prefix. So does the rest of an
        // over-long line, even of a comment, unless it happens to begin with a prefix.
        if (start == nullptr) {
            return -1;
        }
        if (start->kind == LineKind::Comment) {
            continue;
        }
        std::string_view value = text.substr(start->prefix.size());
        // The LF is still the last byte here, because no prefix contains one: "TextCol=FF" with
        // its LF leaves "FF".
        if (line.has_lf) {
            value.remove_suffix(1);
        }
        if (ApplyValue(start->kind, value, line.has_lf, into) != 0) {
            return -1;
        }
        // Lines are counted, not keys: a key given twice counts twice, and its later value stands.
        ++setting_lines;
    }
    return 0;  // whatever follows the seventh setting line is never read
}

int LoadSettings() {
    std::FILE* file = OpenSettingsFile(kSettingsFile);
    if (file == nullptr) {
        return -1;
    }
    int result = ReadSettings(file, Settings);
    if (result != 0) {
        NoteFile(
            "%s: not loaded: a line that is neither a setting nor a comment, a value that is not true or "
            "false, or fewer than seven setting lines",
            kSettingsFile);
    }
    // ReadSettings leaves the file open, so it is closed here after success and failure alike.
    std::fclose(file);
    return result;
}
