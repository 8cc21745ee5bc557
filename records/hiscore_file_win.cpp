// The hi-score file on Windows: the new bytes go to a file beside it, reach
// the disk, and the file is moved over the old one in one step.
#include "records/hiscore_file.h"

#include <windows.h>

#include <cwchar>

namespace {

constexpr const wchar_t* kHiScoreFile = L"HiScore.dat";

bool WriteAll(HANDLE file, const unsigned char* bytes, DWORD count) {
    while (count > 0) {
        DWORD written = 0;
        if (!WriteFile(file, bytes, count, &written, nullptr) || written == 0) return false;
        bytes += written;
        count -= written;
    }
    return true;
}

}  // namespace

int ReadHiScoreFile(unsigned char bytes[4]) {
    HANDLE file =
        CreateFileW(kHiScoreFile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return -1;
    }
    DWORD total = 0;
    while (total < 4) {
        DWORD count = 0;
        if (!ReadFile(file, bytes + total, 4 - total, &count, nullptr)) {
            CloseHandle(file);
            return -1;
        }
        if (count == 0) break;
        total += count;
    }
    CloseHandle(file);
    return static_cast<int>(total);
}

int ReplaceHiScoreFile(const unsigned char bytes[4]) {
    DWORD old = GetFileAttributesW(kHiScoreFile);
    // A file marked read-only keeps its bytes, as it does elsewhere. A folder's
    // read-only mark means nothing to Windows; a folder that denies writing
    // fails the temporary file below.
    if (old != INVALID_FILE_ATTRIBUTES && (old & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        return -1;
    }

    wchar_t temporary[64];
    HANDLE file = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        swprintf(temporary, 64, L"%ls.%lu-%u.tmp", kHiScoreFile, GetCurrentProcessId(), attempt);
        file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return -1;
    }
    if (file == INVALID_HANDLE_VALUE) return -1;
    bool written = WriteAll(file, bytes, 4) && FlushFileBuffers(file);
    bool closed = CloseHandle(file) != 0;
    if (!written || !closed ||
        !MoveFileExW(temporary, kHiScoreFile, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary);
        return -1;
    }
    return 0;
}
