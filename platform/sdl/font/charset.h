// Character sets of the default font: how a text's bytes split into
// characters, and how a character reaches the renderer as Unicode.
#pragma once

struct CharsetInfo {
    int value;             // the font's character-set value
    int codePage;          // its code page: 932, 949, 936 or 950
    const char* language;  // fontconfig language for choosing a face
    bool shiftJisLeads;    // true: 0x81-0x9F and 0xE0-0xFC begin two bytes;
                           // false: every byte from 0x80 up does
};

// The row for a character-set value; Shift-JIS for any value not listed.
const CharsetInfo& CharsetInfoOf(int characterSet);

// Bytes of the character that starts at text[0] (which is not 0): 1 or 2.
// A lead byte followed by the end of the text stands alone.
inline int CharacterLength(const unsigned char* text, const CharsetInfo& charset) {
    unsigned char b = text[0];
    bool lead = charset.shiftJisLeads ? ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) : b >= 0x80;
    return lead && text[1] != 0 ? 2 : 1;
}
