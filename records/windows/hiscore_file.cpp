// The hi-score file on Windows: the new bytes go to a hidden temporary file
// beside it, reach the disk, and the file is moved over the old one in one
// step. A scanner, indexer or sync client that holds the file for a moment
// makes the move wait rather than fail. Leftover temporary files of the
// game's own shape are swept away; nothing else is touched.
#include "records/hiscore_file.h"

#include <windows.h>

#include <string>

#include "records/file_notes.h"
#include "records/windows/hiscore_lock.h"
#include "records/temporary_name.h"
#include "records/windows/win32_file.h"

namespace {

constexpr const char* kHiScoreName = "HiScore.dat";
constexpr const wchar_t* kHiScoreFile = L"HiScore.dat";
constexpr const wchar_t* kTemporaryPattern = L".HiScore.dat.*.tmp";
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// How long the move is retried while another program holds the file.
constexpr DWORD kReplaceWaitMs = 1000;
constexpr DWORD kRetryStepMs = 50;
constexpr int kNameAttempts = 16;

bool WriteAll(HANDLE file, const unsigned char* bytes, DWORD count) {
    while (count > 0) {
        DWORD written = 0;
        if (!WriteFile(file, bytes, count, &written, nullptr) || written == 0) return false;
        bytes += written;
        count -= written;
    }
    return true;
}

// Errors of a file that someone else holds open for a moment.
bool HeldByAnother(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

// Removes the game's leftover temporary files: regular files of exactly the
// temporary shape and at most four bytes. One still open for a save is not
// removable, and the lock keeps other copies' saves apart from this sweep.
void SweepTemporaries() {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(kTemporaryPattern, &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        char name[MAX_PATH] = {};
        bool ascii =
            WideCharToMultiByte(CP_UTF8, 0, found.cFileName, -1, name, sizeof name, nullptr, nullptr) > 0;
        bool plain =
            (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
        if (ascii && plain && found.nFileSizeHigh == 0 && found.nFileSizeLow <= 4 &&
            IsTemporaryNameFor(kHiScoreName, name)) {
            DeleteFileW(found.cFileName);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

int ReadUnlocked(unsigned char bytes[4]) {
    HANDLE file = CreateFileW(kHiScoreFile, GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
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

// Moves the temporary file over the hi-score file, retrying while another
// program holds either for up to about a second. The last error, or 0.
DWORD MoveIntoPlace(const std::wstring& temporary) {
    for (DWORD waited = 0;; waited += kRetryStepMs) {
        if (MoveFileExW(temporary.c_str(), kHiScoreFile,
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return 0;
        }
        DWORD error = GetLastError();
        if (!HeldByAnother(error) || waited >= kReplaceWaitMs) return error;
        Sleep(kRetryStepMs);
    }
}

// Replaces the file with the four bytes so that at every moment it holds
// either its old bytes or the new ones. 0 on success; -1 keeps the old file
// and leaves nothing behind.
int Replace(const unsigned char bytes[4]) {
    DWORD old = GetFileAttributesW(kHiScoreFile);
    // A file marked read-only keeps its bytes, as it does elsewhere. A folder's
    // read-only mark means nothing to Windows; a folder that denies writing
    // fails the temporary file below.
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        NoteFile("%s: not saved: it is a folder", kHiScoreName);
        return -1;
    }
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY) != 0) {
        NoteFile("%s: not saved: it is marked read-only", kHiScoreName);
        return -1;
    }

    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kNameAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = RandomTemporaryName(kHiScoreName);
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
        DWORD error = GetLastError();
        if (file == INVALID_HANDLE_VALUE && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            NoteFile("%s: not saved: cannot create a file beside it: %s", kHiScoreName,
                     Win32ErrorText(error).c_str());
            return -1;
        }
    }
    if (file == INVALID_HANDLE_VALUE) {
        NoteFile("%s: not saved: no free temporary name beside it", kHiScoreName);
        return -1;
    }
    bool written = WriteAll(file, bytes, 4) && FlushFileBuffers(file);
    DWORD error = written ? 0 : GetLastError();
    if (!CloseHandle(file) && written) {
        written = false;
        error = GetLastError();
    }
    if (!written) {
        DeleteFileW(temporary.c_str());
        NoteFile("%s: not saved: cannot write the new bytes: %s", kHiScoreName,
                 Win32ErrorText(error).c_str());
        return -1;
    }
    error = MoveIntoPlace(temporary);
    if (error != 0) {
        DeleteFileW(temporary.c_str());  // if this fails too, the next start sweeps it away
        NoteFile("%s: not saved: cannot replace it: %s", kHiScoreName, Win32ErrorText(error).c_str());
        return -1;
    }
    return 0;
}

}  // namespace

int ReadHiScoreFile(unsigned char bytes[4]) {
    HiScoreLock lock;
    if (lock.Held()) SweepTemporaries();
    return ReadUnlocked(bytes);
}

int ReplaceHiScoreFileUnderLock(const unsigned char bytes[4], HiScoreReplaceRule rule) {
    HiScoreLock lock;
    if (!lock.Held()) {
        NoteFile("%s: not saved: %s", kHiScoreName, lock.Failure().c_str());
        return -1;
    }
    SweepTemporaries();
    unsigned char current[4] = {};
    int count = ReadUnlocked(current);
    if (!rule(current, count)) return 0;
    return Replace(bytes) == 0 ? 1 : -1;
}
