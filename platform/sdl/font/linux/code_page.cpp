// Code pages through iconv.
#include "platform/sdl/font/code_page.h"

#include <iconv.h>

namespace {

// A page not listed by number, 932 among them, is read as CP932.
const char* IconvNameOf(int codePage) {
    switch (codePage) {
        case kUtf8CodePage:
            return "UTF-8";
        case 949:
            return "CP949";
        case 936:
            return "GBK";
        case 950:
            return "BIG5";
        default:
            return "CP932";
    }
}

}  // namespace

// The descriptor carries state from call to call, so a reader can serve only one conversion at a
// time.
struct CodePageReader {
    iconv_t toUtf32;
};

CodePageReader* OpenCodePageReader(int codePage) {
    iconv_t cd = iconv_open("UTF-32LE", IconvNameOf(codePage));
    // iconv_open reports failure as -1, not as null.
    if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
    return new CodePageReader{cd};
}

void CloseCodePageReader(CodePageReader* reader) {
    if (reader == nullptr) return;
    iconv_close(reader->toUtf32);
    delete reader;
}

uint32_t CodePointOfCharacter(CodePageReader* reader, const unsigned char* bytes, int length) {
    // Returns the descriptor to its starting state, so that nothing left by an earlier character
    // affects this one.
    iconv(reader->toUtf32, nullptr, nullptr, nullptr, nullptr);
    char in[2] = {static_cast<char>(bytes[0]), static_cast<char>(length == 2 ? bytes[1] : 0)};
    unsigned char out[8] = {};
    char* inPtr = in;
    size_t inLeft = static_cast<size_t>(length);
    char* outPtr = reinterpret_cast<char*>(out);
    // Room for two code points lets a character that converts to two be noticed: it writes 8
    // bytes, not 4, and gives 0.
    size_t outLeft = sizeof out;
    if (iconv(reader->toUtf32, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
        sizeof out - outLeft != 4) {
        return 0;
    }
    // UTF-32LE puts the low byte first on any machine: 42 30 00 00 is U+3042.
    return out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24;
}

bool ConvertToUtf8(const std::string& text, int codePage, std::string* out) {
    iconv_t cd = iconv_open("UTF-8", IconvNameOf(codePage));
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // Four bytes of UTF-8 for each input byte, with a little to spare; the unused tail is cut off
    // below.
    std::string result(text.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outPtr = result.data();
    size_t outLeft = result.size();
    size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // Invalid or cut-off input fails as a whole and leaves *out untouched.
    if (done == static_cast<size_t>(-1) || inLeft != 0) return false;
    result.resize(result.size() - outLeft);
    *out = result;
    return true;
}
