// Builders for the kit calls a measurement is expected to make, and for
// scripted presses.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <string>
#include <vector>

#include "measure/run.h"
#include "records/hiscore.h"
#include "records/settings.h"
#include "tests/fake/fake_kit.h"

namespace runtest {

// Colours that show which of the two each call used.
inline constexpr int kText = 0xABCDEF;
inline constexpr int kBack = 0x123456;

inline void UseSettings(bool antiAlias = false, int antiAliasType = 0, bool bold = false,
                        const std::string& face = "", int size = 16) {
    Settings = {};
    Settings.AntiAlias = antiAlias;
    Settings.AntiAliasType = antiAliasType;
    Settings.FontBold = bold;
    face.copy(Settings.FontName, sizeof Settings.FontName - 1);
    Settings.FontSize = size;
    Settings.TextCol = kText;
    Settings.BackCol = kBack;
}

// The text in code page 932, converted here independently of the program.
#ifdef _WIN32
inline std::string Sjis(const std::string& utf8) {
    wchar_t wide[256];
    int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), wide, 256);
    char out[512];
    BOOL lost = FALSE;
    int length = count > 0 ? WideCharToMultiByte(932, 0, wide, count, out, sizeof out, nullptr, &lost) : 0;
    if (length <= 0 || lost) return "<not convertible>";
    return std::string(out, size_t(length));
}
#else
inline std::string Sjis(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "<no CP932 converter>";
    std::string in = utf8;
    std::string out(in.size() * 2 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1)) return "<not convertible>";
    out.resize(out.size() - outLeft);
    return out;
}
#endif

inline const std::string& InstructionText() {
    static const std::string text = Sjis("ジョイパッド0のボタン0 または Zキーを連射してください");
    return text;
}
inline const std::string& ResultLabelText() {
    static const std::string text = Sjis("秒/キー:");
    return text;
}

using Calls = std::vector<fake::Call>;

inline fake::Call Box(int x1, int y1, int x2, int y2) { return {"FillBox", {x1, y1, x2, y2, kBack, 1}, ""}; }
inline fake::Call Text(int x, int y, const std::string& text) {
    return {"DrawTextAt", {x, y, kText, 0}, text};
}
// A number field: its box, 20 pixels per character, then its text.
inline Calls Field(int value, int x, int y, int bottom) {
    const std::string text = std::to_string(value);
    return {Box(x, y, x + 20 * static_cast<int>(text.size()), bottom), Text(x, y, text)};
}
inline void Append(Calls& calls, const Calls& more) { calls.insert(calls.end(), more.begin(), more.end()); }

inline Calls StartScreen(int hiScore) {
    Calls calls{Box(0, 0, 640, 480), Text(0, 0, InstructionText()), Text(10, 120, "COUNT")};
    Append(calls, Field(0, 100, 120, 140));
    calls.push_back(Text(20, 30, "HI SCORE(KEY/SEC)"));
    Append(calls, Field(hiScore, 200, 30, 50));
    calls.push_back(Text(10, 80, "TIME"));
    Append(calls, Field(10, 100, 80, 100));
    calls.push_back(Text(100, 50, ResultLabelText()));
    Append(calls, Field(0, 200, 50, 70));
    return calls;
}

inline Calls ResultScreen(bool newBest, int seconds, int count, int score) {
    Calls calls;
    if (newBest) Append(calls, Field(score, 200, 30, 50));
    Append(calls, Field(seconds, 100, 80, 100));
    Append(calls, Field(count, 100, 120, 140));
    calls.push_back(Box(100, 50, 260, 70));
    calls.push_back(Text(100, 50, ResultLabelText()));
    Append(calls, Field(score, 200, 50, 70));
    return calls;
}

// The polling-rate field: its box, 20 pixels per character, then "<n> fps".
inline Calls Rate(int passes) {
    const std::string text = std::to_string(passes) + " fps";
    return {Box(500, 0, 500 + 20 * static_cast<int>(text.size()), 20), Text(500, 0, text)};
}

// count presses from time from on, each held for held ms every period ms.
inline std::vector<fake::Interval> Presses(int count, int64_t from, int64_t period = 20, int64_t held = 10) {
    std::vector<fake::Interval> presses;
    for (int i = 0; i < count; ++i) presses.push_back({from + i * period, from + i * period + held});
    return presses;
}

// The calls after the last PumpMessages: the result steps.
inline Calls AfterLastPump() {
    const Calls& log = fake::Log();
    size_t i = log.size();
    while (i > 0 && log[i - 1].name != "PumpMessages") --i;
    return Calls(log.begin() + static_cast<std::ptrdiff_t>(i), log.end());
}

// The drawing calls made from the first clock reading on: those of the
// polling loop, then the result steps.
inline Calls DrawnWhileRunning() {
    Calls drawn;
    bool running = false;
    for (const fake::Call& call : fake::Log()) {
        if (call.name == "GetMillisecondCount") running = true;
        if (running && (call.name == "FillBox" || call.name == "DrawTextAt")) drawn.push_back(call);
    }
    return drawn;
}

}  // namespace runtest
