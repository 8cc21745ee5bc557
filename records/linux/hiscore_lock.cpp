// The save lock on Linux: see hiscore_lock.h.
#include "records/linux/hiscore_lock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "records/linux/hiscore_takeover.h"

namespace {

// How often the name may change under a save before it gives up.
constexpr int kAttempts = 8;

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the file for writing, and for reading too where that is allowed.
int OpenToSave(int dirFd, const char* name, bool* readable) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = openat(dirFd, name, O_RDWR | kFlags);
    *readable = fd >= 0;
    if (fd < 0 && errno == EACCES) fd = openat(dirFd, name, O_WRONLY | kFlags);
    return fd;
}

bool TryWriteLock(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;  // l_start and l_len 0: the whole file
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Whether the lock that keeps a write lock from fd is a read lock: a
// reader's, since no save holds one.
bool HeldByAReader(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type == F_RDLCK;
}

std::string WaitedTooLong(int waitMillis) {
    return "another save held the lock for more than " + std::to_string(waitMillis) + " ms";
}

// The write lock on the open file fd, waiting for other saves until the
// deadline. 1 locked; 0 when a reader holds the file; -1 with *failure.
int WaitForWriteLock(int fd, long long deadline, int waitMillis, std::string* failure) {
    while (!TryWriteLock(fd)) {
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
            *failure = std::string("cannot lock the file: ") + std::strerror(errno);
            return -1;
        }
        if (HeldByAReader(fd)) return 0;
        if (LockClockMillis() >= deadline) {
            *failure = WaitedTooLong(waitMillis);
            return -1;
        }
        usleep(1000);
    }
    return 1;
}

}  // namespace

int LockHiScoreFile(int dirFd, const char* name, int waitMillis, LockedFile* locked, std::string* failure) {
    long long deadline = LockClockMillis() + waitMillis;
    std::string lastRefusal;  // the player's own file, refused for writing
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        bool readable = false;
        int fd = OpenToSave(dirFd, name, &readable);
        struct stat status {};
        int took = 1;
        if (fd < 0) {
            int error = errno;
            if (error == ENOENT) return 0;
            std::string refused = std::string("cannot open the file for writing: ") + std::strerror(error);
            if (error != EACCES) {
                *failure = refused;
                return -1;
            }
            // Another save may have put its own file in the place of the
            // one refused, or taken it away, since the open: look again.
            if (fstatat(dirFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0 || status.st_uid == geteuid()) {
                lastRefusal = refused;
                continue;
            }
            // Another user's file that the player may not write, but may
            // replace, as a save would.
            if (!S_ISREG(status.st_mode)) {
                *failure = refused;
                return -1;
            }
            took = TakeTheFilesPlace(dirFd, name, status, deadline, &fd, failure);
            readable = true;
        } else if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            close(fd);
            *failure = "it is not a regular file";
            return -1;
        } else {
            int got = WaitForWriteLock(fd, deadline, waitMillis, failure);
            if (got == 0) {
                close(fd);
                fd = -1;
                took = TakeTheFilesPlace(dirFd, name, status, deadline, &fd, failure);
                readable = true;
            } else if (got < 0) {
                close(fd);
                return -1;
            }
        }
        if (took < 0) return -1;
        if (took == 0) continue;
        // A save that renamed its file over the name while this one waited
        // leaves the lock standing for nothing: the name is looked up again.
        struct stat named {};
        if (fstat(fd, &status) == 0 && fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(named, status)) {
            locked->fd = fd;
            locked->readable = readable;
            locked->status = status;
            return 1;
        }
        close(fd);
        if (LockClockMillis() >= deadline) {
            *failure = WaitedTooLong(waitMillis);
            return -1;
        }
    }
    *failure = lastRefusal.empty() ? "the file keeps being replaced" : lastRefusal;
    return -1;
}
