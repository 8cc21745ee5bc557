// The settings file on POSIX systems.
#include "records/settings_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "records/file_notes.h"

std::FILE* OpenSettingsFile(const char* name) {
    // O_NONBLOCK: opening a FIFO without a writer, or a device, returns at once.
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        NoteFile("%s: cannot open it: %s", name, std::strerror(errno));
        return nullptr;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        NoteFile("%s: not read: it is not a regular file", name);
        close(fd);
        return nullptr;
    }
    // A regular file never blocks; reading it is back to the usual mode.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        NoteFile("%s: cannot read it: %s", name, std::strerror(errno));
        close(fd);
    }
    return file;
}
