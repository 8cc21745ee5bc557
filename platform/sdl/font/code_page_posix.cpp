// Code page conversion through iconv.
#include "platform/sdl/font/code_page.h"

#include <iconv.h>

bool CodePageToUtf8(const char* codePage, const std::string& text, std::string* out) {
    iconv_t cd = iconv_open("UTF-8", codePage);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // A code page character of one or two bytes never takes more than four in UTF-8.
    std::string result(text.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outPtr = result.data();
    size_t outLeft = result.size();
    size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1) || inLeft != 0) return false;
    result.resize(result.size() - outLeft);
    *out = result;
    return true;
}
