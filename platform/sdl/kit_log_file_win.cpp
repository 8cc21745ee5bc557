// "Log.txt" on Windows: never written through a link (a reparse point) or
// into anything but a regular file.
#include "platform/sdl/kit_log_file.h"

#include <windows.h>

namespace {

// Missing, or a plain file: the only names the log may be written at.
bool FreeOrPlainFile(const char* name) {
    DWORD attributes = GetFileAttributesA(name);
    if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILE_NOT_FOUND;
    return (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

}  // namespace

std::FILE* OpenFreshLog(const char* name) {
    if (!FreeOrPlainFile(name)) return nullptr;
    DeleteFileA(name);
    // "x": whatever appears at the name after the delete is not ours to write.
    std::FILE* file = std::fopen(name, "wx");
    if (file == nullptr) return nullptr;
    // Every line goes to the end, even after a refused second copy has
    // appended its own.
    return std::freopen(name, "a", file);
}

std::FILE* OpenLogToAppend(const char* name) {
    if (!FreeOrPlainFile(name)) return nullptr;
    return std::fopen(name, "a");
}
