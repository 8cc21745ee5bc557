// The settings file on Windows: only a regular file is read (not a folder or
// a device name).
#include "records/settings_file.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#include "records/file_notes.h"

std::FILE* OpenSettingsFile(const char* name) {
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) {
        NoteFile("%s: cannot open it: %s", name, std::strerror(errno));
        return nullptr;
    }
    struct _stat64 status {};
    if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        NoteFile("%s: not read: it is not a regular file", name);
        std::fclose(file);
        return nullptr;
    }
    return file;
}
