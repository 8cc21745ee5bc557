// The measurement screen as data: where each text and number field goes and
// which boxes are cleared. Texts are Shift-JIS bytes, written as escapes so
// the source stays plain UTF-8.
#pragma once

namespace layout {

struct TextSpot {
    int x;
    int y;
    const char* text;
};

// A number field: its text's top-left corner and the bottom of its box. The
// box is kBoxWidthPerChar pixels wide per character of the new text.
struct FieldSpot {
    int x;
    int y;
    int bottom;
};

struct Box {
    int x1;
    int y1;
    int x2;
    int y2;
};

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kBoxWidthPerChar = 20;

inline constexpr Box kScreen{0, 0, kScreenWidth, kScreenHeight};

// "Press button 0 of joypad 0 or the Z key in rapid succession."
inline constexpr TextSpot kInstruction{
    0, 0,
    "\x83\x57\x83\x87\x83\x43\x83\x70\x83\x62\x83\x68\x30\x82\xCC\x83\x7B"
    "\x83\x5E\x83\x93\x30\x20\x82\xDC\x82\xBD\x82\xCD\x20\x5A\x83\x4C\x81\x5B"
    "\x82\xF0\x98\x41\x8E\xCB\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2"};

inline constexpr TextSpot kCountLabel{10, 120, "COUNT"};
inline constexpr FieldSpot kCountField{100, 120, 140};

inline constexpr TextSpot kHiScoreLabel{20, 30, "HI SCORE(KEY/SEC)"};
inline constexpr FieldSpot kHiScoreField{200, 30, 50};

inline constexpr TextSpot kTimeLabel{10, 80, "TIME"};
inline constexpr FieldSpot kTimeField{100, 80, 100};

// "Second/key:" in Japanese; the number beside it is presses per second.
inline constexpr TextSpot kResultLabel{100, 50, "\x95\x62\x2F\x83\x4C\x81\x5B\x3A"};
inline constexpr Box kResultLabelBox{100, 50, 260, 70};
inline constexpr FieldSpot kResultField{200, 50, 70};

// "%d fps": loop passes since the previous update.
inline constexpr FieldSpot kRateField{500, 0, 20};
inline constexpr const char* kRateSuffix = " fps";

// Every character a number field can hold: decimal digits and the minus sign.
inline constexpr const char* kNumberCharacters = "-0123456789";

// Everything the screen ever draws, for choosing a face that has a glyph for
// each of its characters.
inline constexpr const char* kDrawnTexts[] = {kInstruction.text, kCountLabel.text,  kHiScoreLabel.text,
                                              kTimeLabel.text,   kResultLabel.text, kRateSuffix,
                                              kNumberCharacters};

}  // namespace layout
