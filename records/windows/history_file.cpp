// "History.csv" on Windows: appended in one WriteFile through a handle
// opened for appending (and reading: the last byte says whether the line
// before ours was cut short), never through a link (a reparse point) and
// never into anything but a file on disk.
#include "records/history_file.h"

#include <windows.h>

#include "records/file_notes.h"

namespace {

constexpr const wchar_t* kHistoryFile = L"History.csv";

// 1 when the file of `size` bytes ends with a line end (or is empty), 0 when
// its last line was cut short, -1 when its last byte cannot be read.
int EndsWithLineEnd(HANDLE file, LONGLONG size) {
    if (size == 0) return 1;
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(size - 1);
    at.OffsetHigh = static_cast<DWORD>((size - 1) >> 32);
    char last = 0;
    DWORD got = 0;
    if (!ReadFile(file, &last, 1, &got, &at) || got != 1) return -1;
    return last == '\n' ? 1 : 0;
}

}  // namespace

int AppendHistoryFile(const char* header, const std::string& line) {
    // FILE_APPEND_DATA without FILE_WRITE_DATA: every write goes to the end,
    // and nothing already in the file can be written over. The checks are
    // made on the handle, so the name cannot change between check and use.
    HANDLE file = CreateFileW(kHistoryFile, FILE_APPEND_DATA | FILE_READ_DATA | SYNCHRONIZE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        NoteFile("History.csv: run not recorded: cannot open it (error %lu)", GetLastError());
        return -1;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER size{};
    const char* refused = nullptr;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) !=
            0 ||
        !GetFileSizeEx(file, &size)) {
        refused = "it is not a plain file";
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        // Windows refuses to open such a file for writing; Wine does not.
        refused = "it is marked read-only";
    }
    if (refused != nullptr) {
        NoteFile("History.csv: run not recorded: %s", refused);
        CloseHandle(file);
        return -1;
    }
    int ended = EndsWithLineEnd(file, size.QuadPart);
    if (ended < 0) {
        NoteFile("History.csv: run not recorded: its last byte cannot be read (error %lu)", GetLastError());
        CloseHandle(file);
        return -1;
    }
    std::string bytes = size.QuadPart == 0 ? header + line : line;
    if (ended == 0) {
        NoteFile("History.csv: its last line was cut short; it is marked as cut");
        bytes.insert(0, kCutLineEnd);
    }
    DWORD written = 0;
    int result = 0;
    if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        NoteFile("History.csv: run not recorded (error %lu)", GetLastError());
        // Ended now if the disk takes it, else in front of the next run's line.
        if (written > 0) WriteFile(file, kCutLineEnd, sizeof kCutLineEnd - 1, &written, nullptr);
        result = -1;
    }
    CloseHandle(file);
    return result;
}
