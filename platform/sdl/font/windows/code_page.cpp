// Code pages through MultiByteToWideChar.
#include "platform/sdl/font/code_page.h"

#include <windows.h>

// Holds just the page's number, as Windows needs no open converter; closing is a plain delete.
struct CodePageReader {
    UINT codePage;
};

CodePageReader* OpenCodePageReader(int codePage) {
    if (!IsValidCodePage(static_cast<UINT>(codePage))) return nullptr;
    return new CodePageReader{static_cast<UINT>(codePage)};
}

void CloseCodePageReader(CodePageReader* reader) { delete reader; }

uint32_t CodePointOfCharacter(CodePageReader* reader, const unsigned char* bytes, int length) {
    wchar_t wide[2] = {};
    // The flag makes invalid bytes fail with a count of 0 instead of turning into a substitute
    // character. Two units leave room for a surrogate pair.
    int count = MultiByteToWideChar(reader->codePage, MB_ERR_INVALID_CHARS,
                                    reinterpret_cast<const char*>(bytes), length, wide, 2);
    if (count == 1) return wide[0];
    if (count == 2 && IS_HIGH_SURROGATE(wide[0]) && IS_LOW_SURROGATE(wide[1])) {
        // Joins the pair's ten-bit halves: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return 0x10000 + ((static_cast<uint32_t>(wide[0]) - 0xD800) << 10) + (wide[1] - 0xDC00);
    }
    // Reached for invalid bytes and for two units that are not a pair.
    return 0;
}

bool ConvertToUtf8(const std::string& text, int codePage, std::string* out) {
    // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here as a
    // success.
    if (text.empty()) {
        out->clear();
        return true;
    }
    int size = static_cast<int>(text.size());
    // Each conversion runs twice, first without a buffer to learn the size, then to fill it. With
    // explicit lengths no terminator is counted.
    int wideCount =
        MultiByteToWideChar(static_cast<UINT>(codePage), MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (wideCount <= 0) return false;
    std::wstring wide(static_cast<size_t>(wideCount), L'\0');
    MultiByteToWideChar(static_cast<UINT>(codePage), MB_ERR_INVALID_CHARS, text.data(), size, wide.data(),
                        wideCount);
    int utf8Count = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideCount, nullptr, 0, nullptr, nullptr);
    if (utf8Count <= 0) return false;
    std::string utf8(static_cast<size_t>(utf8Count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideCount, utf8.data(), utf8Count, nullptr, nullptr);
    *out = utf8;
    return true;
}
