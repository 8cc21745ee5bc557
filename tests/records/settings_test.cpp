// The settings file: a table of files given as bytes, each with the fields it
// loads or its failure.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <optional>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <io.h>
#endif

#include "records/settings.h"
#include "scratch_dir.h"

namespace {

// One line per key; each value differs from the field's start value.
const char* const kBaseLines[] = {
    "AntiAlias=false\n", "FontBold=true\n",  "FontName=IPAGothic\n", "FontSize=24\n",
    "AntiAliasType=2\n", "TextCol=FFFFFF\n", "BackCol=000080\n",
};

std::string BaseFile() {
    std::string file;
    for (const char* line : kBaseLines) {
        file += line;
    }
    return file;
}

// The base file with the line of line's key taken out and line put last.
std::string WithLast(const std::string& line) {
    // The key keeps its '=', so that "AntiAlias=" takes out "AntiAlias=false" but leaves
    // "AntiAliasType=2". The six lines left and the new one make seven again, with the case's own
    // line as the seventh. A line without '=' would give an empty key, which matches every base
    // line and drops them all.
    std::string key = line.substr(0, line.find('=') + 1);
    std::string file;
    for (std::string_view base : kBaseLines) {
        if (!base.starts_with(key)) {
            file += base;
        }
    }
    return file + line;
}

std::string Repeat(char c, std::size_t count) { return std::string(count, c); }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // The search goes on after the inserted text, because to may contain from: with "\n" to
    // "\r\n", "a\nb" becomes "a\r\nb" and at moves from 1 to 3, past the new line feed. Starting
    // again at 1 would find it forever. from must not be empty, since that matches everywhere.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The fields that BaseFile() should load. The word struct is needed wherever the type is named,
// because the global variable Settings has the same name and hides it.
struct Settings BaseSettings() {
    struct Settings want;
    want.AntiAlias = false;
    want.FontBold = true;
    std::snprintf(want.FontName, sizeof want.FontName, "%s", "IPAGothic");
    want.FontSize = 24;
    want.AntiAliasType = 2;
    want.TextCol = 0xFFFFFF;
    want.BackCol = 0x80;
    return want;
}

using Edit = void (*)(struct Settings&);

// Starts from a fresh BaseSettings() each time, so a row states only the fields its own line
// changes. Edit is a plain function pointer, so the rows' lambdas cannot capture.
struct Settings Edited(Edit edit) {
    struct Settings want = BaseSettings();
    edit(want);
    return want;
}

// The whole field as the reader leaves it: the name, then zeros.
void SetFontName(struct Settings& settings, const std::string& name) {
    // Without the clearing, "ab" written over "IPAGothic" would leave "Gothic" from index 3 on,
    // after the new terminator, and the test compares the whole array.
    std::memset(settings.FontName, 0, sizeof settings.FontName);
    std::snprintf(settings.FontName, sizeof settings.FontName, "%s", name.c_str());
}

// The name also becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct SettingsCase {
    const char* name;
    std::optional<std::string> file;  // nullopt: no settings file at all
    int result;
    struct Settings want;  // compared only when the load succeeds
};

// GoogleTest calls this to describe a row; without it the message would show the struct's raw
// bytes.
void PrintTo(const SettingsCase& row, std::ostream* out) { *out << row.name; }

// Rows that fail on a bad line put it before the seven good ones or make it the seventh, since
// lines after the seventh are not read. Comment lines do not count towards the seven. A string
// such as "\x1A" "BackCol=" is written in two pieces because a hex escape takes every hex digit
// that follows, and B, a and c are hex digits.
std::vector<SettingsCase> SettingsCases() {
    // The length rows turn on a line being at most 255 characters with its line feed. "//" with
    // 252 x and "\n" is 255 and fits. With 253 x the first 255 characters are taken and "\n" is
    // left over as a blank line, which fails; without the "\n", the next key starts right at the
    // cut. "FontName=" with 245 n is 254, so CR LF must count as one to fit; 246 n fill the line
    // and the name ends there.
    const std::string base = BaseFile();
    const struct Settings ok = BaseSettings();
    // Decimal values are cut to 15 characters: 13 zeros and "24" give 24, while 14 zeros and "24"
    // lose the 4 and give 2. Hexadecimal values are not cut, so a long run of leading zeros before
    // "ff" still gives 255. Both kinds stop at the largest int instead of wrapping, so
    // BackCol=FFFFFFFF is 2147483647 and not -1. An empty FontSize is 0 before a line feed but 12
    // when the end of the file or Ctrl-Z follows.
    return {
        // Structure of the file.
        {"MissingFile", std::nullopt, -1, {}},
        {"EmptyFile", "", -1, {}},
        {"SevenKeysLf", base, 0, ok},
        {"SevenKeysCrLf", Replaced(base, "\n", "\r\n"), 0, ok},
        {"NoLfAfterLastLine", base.substr(0, base.size() - 1), 0, ok},
        {"KeysInAnyOrder",
         std::string(kBaseLines[6]) + kBaseLines[3] + kBaseLines[0] + kBaseLines[5] + kBaseLines[2] +
             kBaseLines[1] + kBaseLines[4],
         0, ok},
        {"CommentsBeforeAndBetween", "// colours\n//\n" + Replaced(base, "\n", "\n// note\n"), 0, ok},
        {"LinesAfterSeventhNeverRead", base + "\n bad line\nFontSize=99\n", 0, ok},
        {"SixSettingLines", base.substr(0, base.find("BackCol=")), -1, {}},
        {"SixSettingLinesAndComment", base.substr(0, base.find("BackCol=")) + "//\n", -1, {}},
        {"BlankLine", "AntiAlias=false\n\n" + base, -1, {}},
        {"BlankCrLfLine", "\r\n" + base, -1, {}},
        {"LineBeginsWithBlank", " " + base, -1, {}},
        {"SingleSlash", "/ note\n" + base, -1, {}},
        {"NumberSign", "# note\n" + base, -1, {}},
        {"KeyInOtherCase", "antialias=false\n" + base, -1, {}},
        {"BlankBeforeEquals", "AntiAlias =false\n" + base, -1, {}},
        {"ByteOrderMark", "\xEF\xBB\xBF" + base, -1, {}},
        {"CtrlZBeforeSeventh",
         Replaced(base, "BackCol=",
                  "\x1A"
                  "BackCol="),
         -1,
         {}},
        {"CtrlZAfterSeventh", base + "\x1Agarbage", 0, ok},
        {"SevenLinesSameKey",
         "FontSize=1\nFontSize=2\nFontSize=3\nFontSize=4\nFontSize=5\nFontSize=6\nFontSize=7\n", 0,
         [] {
             // Only FontSize is given, seven times over: the last value wins and the other fields
             // keep their start values.
             struct Settings s;
             s.FontSize = 7;
             return s;
         }()},
        {"LoneCrStaysInLine", WithLast("FontName=a\rb\n"), 0,
         Edited([](auto& s) { SetFontName(s, "a\rb"); })},
        {"CrBeforeCrLfStays", WithLast("FontName=Arial\r\r\n"), 0,
         Edited([](auto& s) { SetFontName(s, "Arial\r"); })},
        {"LoneCrAtEndOfFile", WithLast("FontName=Arial\r"), 0,
         Edited([](auto& s) { SetFontName(s, "Arial\r"); })},

        // The 255-character line.
        {"Comment255WithLf", "//" + Repeat('x', 252) + "\n" + base, 0, ok},
        {"Comment256WithLfLeavesBlankLine", "//" + Repeat('x', 253) + "\n" + base, -1, {}},
        {"Comment300Fails", "//" + Repeat('x', 297) + "\n" + base, -1, {}},
        {"LongCommentCutBeforeKey", "//" + Repeat('x', 253) + WithLast("AntiAlias=true\n"), 0,
         Edited([](auto& s) { s.AntiAlias = true; })},
        {"CrLfCountsAsOneCharacter", WithLast("FontName=" + Repeat('n', 245) + "\r\n"), 0,
         Edited([](auto& s) { SetFontName(s, Repeat('n', 245)); })},
        {"CutLineValueRunsToCut", WithLast("FontName=" + Repeat('n', 246) + "//rest\n"), 0,
         Edited([](auto& s) { SetFontName(s, Repeat('n', 246)); })},

        // Booleans.
        {"BooleanTrueCapital", WithLast("AntiAlias=True\n"), -1, {}},
        {"BooleanEmpty", WithLast("AntiAlias=\n"), -1, {}},
        {"BooleanBlankBefore", WithLast("AntiAlias= true\n"), -1, {}},
        {"BooleanTrueness", WithLast("AntiAlias=trueness\n"), 0, Edited([](auto& s) { s.AntiAlias = true; })},
        {"BooleanFalsehood", WithLast("FontBold=falsehood"), 0, Edited([](auto& s) { s.FontBold = false; })},

        // Text.
        {"FontNameEmpty", WithLast("FontName=\n"), 0, Edited([](auto& s) { SetFontName(s, ""); })},
        {"FontNameTrailingBlanks", WithLast("FontName= IPA Gothic  \n"), 0,
         Edited([](auto& s) { SetFontName(s, " IPA Gothic  "); })},
        {"FontNameBytesUnchanged", WithLast("FontName=\x82\x6c\x82\x72 Gothic\n"), 0,
         Edited([](auto& s) { SetFontName(s, "\x82\x6c\x82\x72 Gothic"); })},
        {"FontNameSecondShorterReplacesAll",
         "FontName=A Much Longer Name\n" + WithLast("FontName=ab\n").substr(16), 0,
         Edited([](auto& s) { SetFontName(s, "ab"); })},

        // Decimal numbers.
        {"FontSizeBlankBefore", WithLast("FontSize= 24\n"), 0, Edited([](auto& s) { s.FontSize = 24; })},
        {"FontSizeEveryBlankKind", WithLast("FontSize=\t\v\f\r 7\n"), 0,
         Edited([](auto& s) { s.FontSize = 7; })},
        {"FontSizePlus", WithLast("FontSize=+31\n"), 0, Edited([](auto& s) { s.FontSize = 31; })},
        {"FontSizeMinus", WithLast("FontSize=-3\n"), 0, Edited([](auto& s) { s.FontSize = -3; })},
        {"FontSizeUnit", WithLast("FontSize=18pt\n"), 0, Edited([](auto& s) { s.FontSize = 18; })},
        {"FontSizeWord", WithLast("FontSize=big\n"), 0, Edited([](auto& s) { s.FontSize = 0; })},
        {"FontSizeSignOnly", WithLast("FontSize=- 3\n"), 0, Edited([](auto& s) { s.FontSize = 0; })},
        {"FontSizeEmptyWithLf", WithLast("FontSize=\n"), 0, Edited([](auto& s) { s.FontSize = 0; })},
        {"FontSizeEmptyLastLine", WithLast("FontSize="), 0, Edited([](auto& s) { s.FontSize = 12; })},
        {"FontSizeEmptyBeforeCtrlZ",
         WithLast("FontSize=\x1A"
                  "5\n"),
         0, Edited([](auto& s) { s.FontSize = 12; })},
        {"FontSizeBlankLastLine", WithLast("FontSize= "), 0, Edited([](auto& s) { s.FontSize = 0; })},
        {"AntiAliasTypeEmptyLastLine", WithLast("AntiAliasType="), 0,
         Edited([](auto& s) { s.AntiAliasType = 0; })},
        {"FontSizeTooLarge", WithLast("FontSize=99999999999\n"), 0,
         Edited([](auto& s) { s.FontSize = 2147483647; })},
        {"FontSizeTooSmall", WithLast("FontSize=-99999999999\n"), 0,
         Edited([](auto& s) { s.FontSize = -2147483647 - 1; })},
        // Values longer than 15 characters are cut to their first 15, then converted.
        {"FontSizeFifteenCharacters", WithLast("FontSize=" + Repeat('0', 13) + "24\n"), 0,
         Edited([](auto& s) { s.FontSize = 24; })},
        {"FontSizeSixteenCharactersCut", WithLast("FontSize=" + Repeat('0', 14) + "24\n"), 0,
         Edited([](auto& s) { s.FontSize = 2; })},
        {"FontSizeBlanksPastFifteenCut", WithLast("FontSize=" + Repeat(' ', 15) + "24\n"), 0,
         Edited([](auto& s) { s.FontSize = 0; })},
        {"AntiAliasTypeSixteenCharactersCut", WithLast("AntiAliasType=-" + Repeat('0', 14) + "3\n"), 0,
         Edited([](auto& s) { s.AntiAliasType = 0; })},
        {"AntiAliasTypeTooLarge", WithLast("AntiAliasType=9999999999999999999999\n"), 0,
         Edited([](auto& s) { s.AntiAliasType = 2147483647; })},

        // Hexadecimal numbers.
        {"TextColUpperCase", WithLast("TextCol=00FF00\n"), 0, Edited([](auto& s) { s.TextCol = 0xFF00; })},
        {"TextColLowerCase", WithLast("TextCol=ffffff\n"), 0, Edited([](auto& s) { s.TextCol = 0xFFFFFF; })},
        {"TextColStopsAtNonDigit", WithLast("TextCol=1G\n"), 0, Edited([](auto& s) { s.TextCol = 1; })},
        {"TextColOwnPrefix", WithLast("TextCol=0xFF\n"), 0, Edited([](auto& s) { s.TextCol = 0; })},
        {"TextColEmpty", WithLast("TextCol=\n"), 0, Edited([](auto& s) { s.TextCol = 0; })},
        {"TextColLeadingBlank", WithLast("TextCol= FF\n"), 0, Edited([](auto& s) { s.TextCol = 0; })},
        {"TextColSign", WithLast("TextCol=-1\n"), 0, Edited([](auto& s) { s.TextCol = 0; })},
        {"BackColEmptyLastLine", WithLast("BackCol="), 0, Edited([](auto& s) { s.BackCol = 0; })},
        {"BackColLargest", WithLast("BackCol=7FFFFFFF\n"), 0,
         Edited([](auto& s) { s.BackCol = 2147483647; })},
        {"BackColAboveLargest", WithLast("BackCol=80000000\n"), 0,
         Edited([](auto& s) { s.BackCol = 2147483647; })},
        {"BackColAllOnes", WithLast("BackCol=FFFFFFFF\n"), 0,
         Edited([](auto& s) { s.BackCol = 2147483647; })},
        {"BackColManyDigits", WithLast("BackCol=" + Repeat('f', 200) + "\n"), 0,
         Edited([](auto& s) { s.BackCol = 2147483647; })},
        {"BackColLeadingZeros", WithLast("BackCol=0000000000000000ff\n"), 0,
         Edited([](auto& s) { s.BackCol = 255; })},
    };
}

// Under Wine /proc/self/fd also lists Wine's own descriptors, which come
// and go; on Windows the C library's descriptors are counted instead.
#ifdef _WIN32
int OpenDescriptorCount() {
    int count = 0;
    for (int fd = 0; fd < 2048; ++fd) {
        if (_get_osfhandle(fd) != -1) ++count;
    }
    return count;
}
#else
int OpenDescriptorCount() {
    // The iterator holds a descriptor of its own on this directory, so the count is one too high,
    // by the same amount before and after the load.
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}
#endif

// ScratchDirTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SettingsFileTest : public ScratchDirTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsFileTest, LoadsFieldsOrFails) {
    const SettingsCase& row = GetParam();
    // A row without a file relies on the scratch directory starting empty.
    if (row.file) {
        WriteFileBytes("mashmeter.ini", *row.file);
    }
    // The variable is global, so values loaded by an earlier row in the same process could
    // otherwise hide a field that this load misses.
    Settings = {};
    int descriptors_before = OpenDescriptorCount();

    int result = LoadSettings();

    // Checked before the result, so that rows whose load fails also show whether the file was
    // closed; a failed ASSERT or the return below would skip it.
    EXPECT_EQ(OpenDescriptorCount(), descriptors_before) << "expected the settings file closed again";
    ASSERT_EQ(result, row.result) << "expected LoadSettings to return " << row.result << ", got " << result;
    if (result != 0) {
        return;
    }
    EXPECT_EQ(Settings.AntiAlias, row.want.AntiAlias) << "AntiAlias";
    EXPECT_EQ(Settings.FontBold, row.want.FontBold) << "FontBold";
    // The views take the length of the array, not of the name, so bytes left behind the
    // terminating zero count as a difference.
    EXPECT_EQ(std::string_view(Settings.FontName, sizeof Settings.FontName),
              std::string_view(row.want.FontName, sizeof row.want.FontName))
        << "FontName: all 256 bytes, the rest zero";
    EXPECT_EQ(Settings.FontSize, row.want.FontSize) << "FontSize";
    EXPECT_EQ(Settings.AntiAliasType, row.want.AntiAliasType) << "AntiAliasType";
    EXPECT_EQ(Settings.TextCol, row.want.TextCol) << "TextCol";
    EXPECT_EQ(Settings.BackCol, row.want.BackCol) << "BackCol";
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFileTest, ::testing::ValuesIn(SettingsCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
