/*
 * Bridges the portable record code and Win32: UTF-8 names become wide strings, error codes become
 * readable text, and open handles become stdio streams. The functions share no state, and a
 * temporary name is shaped as UTF-8 first, then widened by WideName.
 */
#include "records/windows/win32_file.h"

#include <ntsecapi.h>

#include <cstdint>

#include "records/temporary_name.h"

#include <fcntl.h>
#include <io.h>

std::wstring WideName(const char* name) {
    // A length of -1 makes the count include the terminator, so "HiScore.dat" gives 12 and the
    // string is cut back to 11 below. A failed conversion yields an empty name.
    int count = MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0);
    if (count <= 0) return std::wstring();
    std::wstring wide(size_t(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, name, -1, wide.data(), count);
    wide.resize(size_t(count - 1));
    return wide;
}

std::string Win32ErrorText(DWORD error) {
    char text[256] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                                  MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), text, sizeof text, nullptr);
    // System messages end in a full stop and a line end; both go so that the code can follow, as
    // in "Access is denied (5)".
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == '.')) {
        text[--length] = '\0';
    }
    std::string result = length > 0 ? std::string(text, length) : std::string("system error");
    return result + " (" + std::to_string(error) + ")";
}

std::FILE* StreamOfHandle(HANDLE handle, int flags) {
    // On success the descriptor owns the handle, so a later failure must use _close alone;
    // CloseHandle as well would close it twice.
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    // The mode only repeats what the descriptor already is: reading, or
    // appending; the file itself was opened by CreateFileW.
    bool binary = (flags & _O_BINARY) != 0;
    const char* mode = (flags & _O_APPEND) != 0 ? (binary ? "ab" : "a") : (binary ? "rb" : "r");
    std::FILE* stream = _fdopen(fd, mode);
    if (stream == nullptr) _close(fd);
    return stream;
}

std::wstring RandomTemporaryName(const char* name) {
    unsigned char random[kTemporaryRandomLength] = {};
    if (!RtlGenRandom(random, sizeof random)) {
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        uint64_t mix = uint64_t(now.QuadPart) * 0x9E3779B97F4A7C15u ^ GetCurrentProcessId();
        for (unsigned char& byte : random) {
            byte = static_cast<unsigned char>(mix >> 56);
            mix = mix * 6364136223846793005u + 1442695040888963407u;
        }
    }
    return WideName(TemporaryNameFor(name, random).c_str());
}
