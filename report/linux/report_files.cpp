/*
 * Does the report's file and process work: feeds the history to the reader in chunks, puts the
 * finished page in place through a temporary file, and hands it to xdg-open in a child process.
 * Failures are told on stderr and returned as -1. ReadHistoryFile returns 1 for a file read to its
 * end and 0 when there is none.
 */
#include "report/report_files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void Complain(const std::string& path, const char* what) {
    std::fprintf(stderr, "mashmeter-report: %s: %s\n", path.c_str(), what);
}

// write may take fewer bytes than asked or be interrupted by a signal, so it is repeated from
// where it stopped.
bool WriteAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t written = write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

int ReadHistoryFile(const std::string& path, HistoryReading* reading) {
    // O_NONBLOCK: a FIFO at the name never holds the report; it is refused.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return 0;
        Complain(path, std::strerror(errno));
        return -1;
    }
    struct stat status {};
    // fstat asks about the open descriptor, so the file checked is the file read, even if the name
    // changes hands meanwhile.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        Complain(path, "not a regular file");
        close(fd);
        return -1;
    }
    // A run stamped more than a day after the file last changed was not
    // written by the game (a day covers any zone's offset and a slow clock).
    reading->latestUtcSecond = static_cast<long long>(status.st_mtime) + 86400;
    // Static keeps 64 KiB off the stack; two calls must not overlap.
    static char chunk[64 * 1024];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            Complain(path, std::strerror(errno));
            close(fd);
            return -1;
        }
        if (got == 0) break;
        ReadHistoryChunk(reading, chunk, static_cast<std::size_t>(got));
    }
    close(fd);
    FinishHistoryReading(reading);
    return 1;
}

int WritePageFile(const std::string& path, const std::string& page) {
    // Made in the page's own directory, because rename cannot move a file across file systems.
    std::string temporary =
        std::filesystem::path(path).replace_filename(".History.html.mashmeter-XXXXXX").string();
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        Complain(path, std::strerror(errno));
        return -1;
    }
    // umask can be read only by setting it, so it is put back at once. mkstemp makes the file
    // private to its owner; with a mask of 022 the page ends up as 0644.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    bool written = WriteAll(fd, page.data(), page.size());
    // close may change errno, so the write's error is saved first.
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    // rename swaps the page in whole: whoever opens the name finds the old page or the new one,
    // not half of one.
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        if (written) error = errno;
        unlink(temporary.c_str());
        Complain(path, std::strerror(error));
        return -1;
    }
    return 0;
}

int OpenInBrowser(const std::string& path) {
    char absolute[PATH_MAX];
    // An absolute path starts with a slash, so xdg-open cannot take the page's name for an option.
    if (realpath(path.c_str(), absolute) == nullptr) {
        Complain(path, std::strerror(errno));
        return -1;
    }
    // The page's name goes to xdg-open as one argument: no shell reads it.
    pid_t child = fork();
    if (child < 0) {
        Complain(path, std::strerror(errno));
        return -1;
    }
    if (child == 0) {
        char program[] = "xdg-open";
        char* arguments[] = {program, absolute, nullptr};
        execvp(program, arguments);
        std::fprintf(stderr, "mashmeter-report: cannot run xdg-open: %s\n", std::strerror(errno));
        // _exit does not flush the stdio buffers copied from the parent, which would otherwise be
        // written twice.
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Complain(path, "xdg-open could not show the page");
        return -1;
    }
    return 0;
}
