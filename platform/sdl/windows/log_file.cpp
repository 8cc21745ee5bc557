// "Log.txt" on Windows: never written through a link (a reparse point) or
// into anything but a regular file with no other name. The file is opened by
// CreateFileW; the C runtime only gets the handle.
#include "platform/sdl/seams/log_file.h"

#include <windows.h>

#include <fcntl.h>

#include "records/windows/win32_file.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Every write goes to the end of the file, even after a refused second copy
// has appended its own lines.
constexpr DWORD kAppendOnly = FILE_APPEND_DATA | SYNCHRONIZE;
constexpr int kStreamFlags = _O_APPEND | _O_WRONLY | _O_TEXT;

// Missing, or a plain file: the only names the log may be written at.
bool FreeOrPlainFile(const std::wstring& name) {
    DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILE_NOT_FOUND;
    return (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

// A regular disk file with one name, not a link.
bool PlainFileWithOneName(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
           (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0 &&
           info.nNumberOfLinks == 1;
}

}  // namespace

std::FILE* OpenFreshLog(const char* name) {
    std::wstring wide = WideName(name);
    if (!FreeOrPlainFile(wide)) return nullptr;
    DeleteFileW(wide.c_str());
    // CREATE_NEW: whatever appears at the name after the delete is not ours
    // to write.
    HANDLE file = CreateFileW(wide.c_str(), kAppendOnly, kShareAll, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    return StreamOfHandle(file, kStreamFlags);
}

std::FILE* OpenLogToAppend(const char* name) {
    std::wstring wide = WideName(name);
    if (!FreeOrPlainFile(wide)) return nullptr;
    HANDLE file = CreateFileW(wide.c_str(), kAppendOnly, kShareAll, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    if (!PlainFileWithOneName(file)) {
        CloseHandle(file);
        return nullptr;
    }
    return StreamOfHandle(file, kStreamFlags);
}
