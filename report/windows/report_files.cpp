/*
 * Reads the history, writes the page and shows it through the Win32 API. Paths arrive as narrow
 * strings and pass through Wide before the wide-character calls. Failures are printed here by
 * Complain, so callers get only a code, and file handles are closed on the failing paths too.
 */
#include "report/report_files.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>

namespace {

// Prints the thread's last error code, so call it before any clean-up: CloseHandle or DeleteFileW
// could replace the code.
void Complain(const std::string& path, const char* what) {
    std::fprintf(stderr, "mashmeter-report: %s: %s (error %lu)\n", path.c_str(), what, GetLastError());
}

// Command-line arguments arrive in the ANSI code page.
std::wstring Wide(const std::string& text) {
    // The first call only measures; with the size given, no terminator is counted.
    int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

}  // namespace

int ReadHistoryFile(const std::string& path, HistoryReading* reading) {
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND) return 0;
        Complain(path, "cannot open it");
        return -1;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        Complain(path, "not a plain file");
        CloseHandle(file);
        return -1;
    }
    // A run stamped more than a day after the file last changed was not
    // written by the game (a day covers any zone's offset and a slow clock).
    // FILETIME counts 100 ns from 1601; 11644473600 s lie before 1970.
    unsigned long long written =
        (static_cast<unsigned long long>(information.ftLastWriteTime.dwHighDateTime) << 32) |
        information.ftLastWriteTime.dwLowDateTime;
    // A write time of 116444736000000000 is the start of 1970 and gives 86400.
    reading->latestUtcSecond = static_cast<long long>(written / 10000000ULL) - 11644473600LL + 86400;
    static char chunk[64 * 1024];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
            Complain(path, "cannot read it");
            CloseHandle(file);
            return -1;
        }
        if (got == 0) break;
        // Chunks are cut without regard to line ends, so a line may arrive in two parts.
        ReadHistoryChunk(reading, chunk, got);
    }
    CloseHandle(file);
    FinishHistoryReading(reading);
    return 1;
}

int WritePageFile(const std::string& path, const std::string& page) {
    std::wstring target = Wide(path);
    // Staying in the target's folder keeps the rename on one volume. The process id keeps two
    // running reports apart, and CREATE_NEW refuses a name already taken.
    std::wstring temporary = target + L"." + std::to_wstring(GetCurrentProcessId()) + L".mashmeter-tmp";
    HANDLE file =
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Complain(path, "cannot create a file beside it");
        return -1;
    }
    DWORD written = 0;
    // The cast would cut a page of 4 GB or more; comparing with the full size makes that a
    // failure.
    bool ok = WriteFile(file, page.data(), static_cast<DWORD>(page.size()), &written, nullptr) &&
              written == page.size();
    // CloseHandle stands first so that it runs even after a failed write. The file is opened
    // without sharing, so it must be closed before the rename.
    ok = CloseHandle(file) && ok;
    if (!ok || !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        Complain(path, "cannot write it");
        DeleteFileW(temporary.c_str());
        return -1;
    }
    return 0;
}

int OpenInBrowser(const std::string& path) {
    wchar_t absolute[MAX_PATH * 4];
    DWORD length = GetFullPathNameW(Wide(path).c_str(), MAX_PATH * 4, absolute, nullptr);
    // On success the length leaves out the terminator; for a buffer too small it is the size
    // needed, so 1040 or more means the name did not fit.
    if (length == 0 || length >= MAX_PATH * 4) {
        Complain(path, "cannot find its full name");
        return -1;
    }
    HINSTANCE result = ShellExecuteW(nullptr, L"open", absolute, nullptr, nullptr, SW_SHOWNORMAL);
    // The result is a status, not a real handle: values above 32 mean success.
    if (reinterpret_cast<INT_PTR>(result) <= 32) {
        Complain(path, "no program could show the page");
        return -1;
    }
    return 0;
}
