// "Log.txt" on Windows: never written through a link (a reparse point) or
// into anything but a regular file with no other name. The file is opened by
// CreateFileW; the C runtime only gets the handle.
//
// A new start may find the old log still open: a copy whose window is gone
// but whose pause still runs holds it. Deleting a file that is open only
// marks it, its name stays taken until the last handle goes, and then the
// file goes with whatever was created in its place refused. So the old log
// is first moved aside to a hidden name of the game's own shape
// (".Log.txt." + 8 letters or digits + ".tmp") and deleted there; the new
// log takes the name at once. Such names left behind (a copy killed between
// the move and the delete) are swept at a later start, only when nobody
// holds them.
#include "platform/sdl/seams/log_file.h"

#include <windows.h>

#include <fcntl.h>

#include <string>

#include "records/temporary_name.h"
#include "records/windows/win32_file.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Every write goes to the end of the file, even after a refused second copy
// has appended its own lines.
constexpr DWORD kAppendOnly = FILE_APPEND_DATA | SYNCHRONIZE;
constexpr int kStreamFlags = _O_APPEND | _O_WRONLY | _O_TEXT;
constexpr int kNameAttempts = 16;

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

// Moves the old log to a fresh hidden name and deletes it there. False when
// it stays at its name (another program holds it without letting it be
// deleted, or the folder refuses).
bool MoveOldLogAside(const char* name, const std::wstring& wide) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::wstring aside = RandomTemporaryName(name);  // hidden, random, as a save's
        // No MOVEFILE_REPLACE_EXISTING: a name that is taken is not ours.
        if (MoveFileExW(wide.c_str(), aside.c_str(), 0)) {
            // Gone at once, or when the copy that holds it lets go; if the
            // delete fails, a later start sweeps it away.
            DeleteFileW(aside.c_str());
            return true;
        }
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return true;
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

// Deletes the file at `aside` when it is a plain file with one name that
// nobody holds open: opened without sharing, it is this call's alone.
void DeleteIfNobodyHolds(const wchar_t* aside) {
    HANDLE file = CreateFileW(aside, DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    if (PlainFileWithOneName(file)) {
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
    }
    CloseHandle(file);
}

// Removes old logs moved aside and left behind: names of exactly that
// shape, never the player's "Log.txt.old" or anything else.
void SweepMovedAsideLogs(const char* name) {
    std::wstring pattern = L"." + WideName(name) + L".*.tmp";
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        char bare[MAX_PATH] = {};
        bool converted =
            WideCharToMultiByte(CP_UTF8, 0, found.cFileName, -1, bare, sizeof bare, nullptr, nullptr) > 0;
        bool plain = (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
        if (converted && plain && IsTemporaryNameFor(name, bare)) DeleteIfNobodyHolds(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

std::FILE* OpenFreshLog(const char* name) {
    std::wstring wide = WideName(name);
    if (!FreeOrPlainFile(wide)) return nullptr;
    SweepMovedAsideLogs(name);
    if (!MoveOldLogAside(name, wide)) DeleteFileW(wide.c_str());
    // CREATE_NEW: whatever appears at the name after the move is not ours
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
