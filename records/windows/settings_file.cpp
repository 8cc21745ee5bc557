// The settings file on Windows: only a regular file is read (not a folder or
// a device name). The file is opened by CreateFileW; the C runtime only gets
// the handle.
#include "records/settings_file.h"

#include <fcntl.h>

#include "records/file_notes.h"
#include "records/windows/win32_file.h"

std::FILE* OpenSettingsFile(const char* name) {
    HANDLE file = CreateFileW(WideName(name).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // Worded as on other systems, so a missing file reads the same everywhere.
        bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        NoteFile("%s: cannot open it: %s", name,
                 missing ? "No such file or directory" : Win32ErrorText(error).c_str());
        return nullptr;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        NoteFile("%s: not read: it is not a regular file", name);
        CloseHandle(file);
        return nullptr;
    }
    std::FILE* stream = StreamOfHandle(file, _O_RDONLY | _O_BINARY);
    if (stream == nullptr) NoteFile("%s: cannot open it: the C runtime takes no more files", name);
    return stream;
}
