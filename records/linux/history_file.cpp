// "History.csv" on POSIX systems: appended with O_APPEND in one write, only
// to a regular file of the player's, never through someone else's link and
// never into a FIFO or a device.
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
    int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = open(path.c_str(), found == 1 ? flags : flags | O_CREAT, 0666);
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
    std::string bytes = status.st_size == 0 ? header + line : line;
    ssize_t written = write(fd, bytes.data(), bytes.size());
    int result = 0;
    if (written != static_cast<ssize_t>(bytes.size())) {
        NoteFile("%s: run not recorded: %s", kHistoryFile,
                 written < 0 ? std::strerror(errno) : "the disk took only part of the line");
        // A line cut short is ended, so that the next run's line stands alone.
        if (written > 0 && write(fd, "\n", 1) != 1) {
            NoteFile("%s: the cut line could not be ended", kHistoryFile);
        }
        result = -1;
    }
    if (close(fd) != 0 && result == 0) {
        NoteFile("%s: run not recorded: %s", kHistoryFile, std::strerror(errno));
        result = -1;
    }
    return result;
}
