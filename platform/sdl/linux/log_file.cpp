// "Log.txt" on POSIX systems.
#include "platform/sdl/seams/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// O_NOFOLLOW: a link at the name is refused, not followed. O_NONBLOCK: a FIFO
// planted at the name never blocks the program; it is refused below.
constexpr int kOpenFlags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

std::FILE* OwnRegularFile(int fd) {
    if (fd < 0) return nullptr;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid() ||
        status.st_nlink != 1) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "a");
    if (file == nullptr) close(fd);
    return file;
}

}  // namespace

std::FILE* OpenFreshLog(const char* name) {
    unlink(name);
    // O_EXCL: whatever appears at the name after the unlink is not ours to write.
    return OwnRegularFile(open(name, kOpenFlags | O_CREAT | O_EXCL, 0666));
}

std::FILE* OpenLogToAppend(const char* name) {
    return OwnRegularFile(open(name, kOpenFlags | O_CREAT, 0666));
}
