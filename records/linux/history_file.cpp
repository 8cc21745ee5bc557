// "History.csv" on POSIX systems: appended with O_APPEND in one write, only
// to a regular file of the player's, never through someone else's link and
// never into a FIFO or a device. Opened for reading too where the player may
// read it: the last byte says whether the line before ours was cut short.
#include "records/history_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "records/file_notes.h"
#include "records/linux/player_links.h"

namespace {

constexpr const char* kHistoryFile = "History.csv";

// 1 when the file of `size` bytes ends with a line end (or is empty), 0 when
// its last line was cut short, -1 when its last byte cannot be read.
int EndsWithLineEnd(int fd, off_t size) {
    if (size == 0) return 1;
    char last = 0;
    ssize_t got = -1;
    do {
        got = pread(fd, &last, 1, size - 1);
    } while (got < 0 && errno == EINTR);
    if (got != 1) return -1;
    return last == '\n' ? 1 : 0;
}

}  // namespace

int AppendHistoryFile(const char* header, const std::string& line) {
    std::string path = kHistoryFile;
    struct stat linkStatus {};
    int found = FollowPlayersLinks(&path, &linkStatus, "History.csv: run not recorded");
    if (found < 0) return -1;
    // O_NOFOLLOW: a link that appeared since is refused; O_NONBLOCK: a FIFO
    // never holds the game. A file another copy created meanwhile is opened
    // as it stands (the checks below still apply): its run must not be lost
    // for being second, and the reader skips a header line seen twice.
    int flags = O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (found != 1) flags |= O_CREAT;
    int fd = open(path.c_str(), O_RDWR | flags, 0666);
    bool readable = fd >= 0;
    // A file the player may write but not read is appended all the same.
    if (fd < 0 && errno == EACCES) fd = open(path.c_str(), O_WRONLY | flags, 0666);
    if (fd < 0) {
        NoteFile("%s: run not recorded: %s", kHistoryFile, std::strerror(errno));
        return -1;
    }
    struct stat status {};
    const char* refused = nullptr;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        refused = "it is not a regular file";
    } else if (status.st_uid != geteuid()) {
        refused = "it belongs to another user";
    } else if ((status.st_mode & 0222) == 0) {
        refused = "it is marked read-only";  // for root too, whom no access check stops
    }
    if (refused != nullptr) {
        NoteFile("%s: run not recorded: %s", kHistoryFile, refused);
        close(fd);
        return -1;
    }
    int ended = readable ? EndsWithLineEnd(fd, status.st_size) : 1;
    if (!readable && status.st_size > 0) {
        NoteFile("%s: it cannot be read, so a line cut short before this run would not be marked",
                 kHistoryFile);
    }
    if (ended < 0) {
        NoteFile("%s: run not recorded: its last byte cannot be read: %s", kHistoryFile,
                 std::strerror(errno));
        close(fd);
        return -1;
    }
    std::string bytes = status.st_size == 0 ? header + line : line;
    if (ended == 0) {
        NoteFile("%s: its last line was cut short; it is marked as cut", kHistoryFile);
        bytes.insert(0, kCutLineEnd);
    }
    ssize_t written = write(fd, bytes.data(), bytes.size());
    int result = 0;
    if (written != static_cast<ssize_t>(bytes.size())) {
        NoteFile("%s: run not recorded: %s", kHistoryFile,
                 written < 0 ? std::strerror(errno) : "the disk took only part of the line");
        // Ended now if the disk takes it, else in front of the next run's line.
        if (written > 0 && write(fd, kCutLineEnd, sizeof kCutLineEnd - 1) != sizeof kCutLineEnd - 1) {
            NoteFile("%s: the cut line could not be ended yet", kHistoryFile);
        }
        result = -1;
    }
    if (close(fd) != 0 && result == 0) {
        NoteFile("%s: run not recorded: %s", kHistoryFile, std::strerror(errno));
        result = -1;
    }
    return result;
}
