// The copy that takes a hi-score file's place: see hiscore_takeover.h.
#include "records/linux/hiscore_takeover.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <unistd.h>

#include "records/linux/hiscore_new_file.h"

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool NameLeadsTo(int dirFd, const std::string& name, const struct stat& file) {
    struct stat named {};
    return fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, file);
}

// Opens `name` for reading only when it is still the file `expected`.
int OpenToRead(int dirFd, const std::string& name, const struct stat& expected) {
    int fd = openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat status {};
    if (fd >= 0 && (fstat(fd, &status) != 0 || !SameFile(status, expected))) {
        close(fd);
        return -1;
    }
    return fd;
}

// Up to kLargestCopy bytes of the file; -1 when it holds more.
long ReadWhole(int fd, unsigned char* bytes) {
    long count = 0;
    while (count <= kLargestCopy) {
        ssize_t got = pread(fd, bytes + count, static_cast<std::size_t>(kLargestCopy + 1 - count), count);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        count += got;
    }
    return count > kLargestCopy ? -1 : count;
}

// A save of another copy holds a write lock on its file for as long as it
// works on it: a read lock can be had once it has ended. false when it has
// not ended by the deadline.
bool WaitForSavesOn(int fd, long long deadlineMillis) {
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    while (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if ((errno != EAGAIN && errno != EACCES && errno != EINTR) || LockClockMillis() >= deadlineMillis) {
            return errno != EAGAIN && errno != EACCES && errno != EINTR;  // a lock that cannot be had at all
        }
        usleep(1000);
    }
    return true;
}

// TakeTheFilesPlace while `old` is held open (pinned), so that its inode
// number cannot pass to a file made meanwhile.
int TakeThePinnedFilesPlace(int dirFd, const char* name, const struct stat& old, long long deadlineMillis,
                            int* copyFd, std::string* failure) {
    // A file the player may not read is copied empty: a save then finds
    // nothing to keep, as it would if it could open the file at all.
    unsigned char bytes[kLargestCopy + 1];
    long count = 0;
    int oldFd = OpenToRead(dirFd, name, old);
    if (oldFd >= 0 && (count = ReadWhole(oldFd, bytes)) < 0) {
        close(oldFd);
        *failure = "the file of another user is too large to copy";
        return -1;
    }
    NewFile copy = WriteNewFile(dirFd, &old, bytes, static_cast<std::size_t>(count));
    if (copy.failed != nullptr) {
        if (oldFd >= 0) close(oldFd);
        *failure = std::string(copy.failed) + ": " + std::strerror(copy.error);
        return -1;
    }
    if (renameat2(dirFd, copy.name.c_str(), dirFd, name, RENAME_EXCHANGE) != 0) {
        int error = errno;
        unlinkat(dirFd, copy.name.c_str(), 0);
        close(copy.fd);
        if (oldFd >= 0) close(oldFd);
        *failure =
            std::string("cannot put a copy in the place of a file it cannot lock: ") + std::strerror(error);
        return -1;
    }
    // The file that was at the name now has the copy's temporary name.
    struct stat displaced {
    }, mine{};
    fstat(copy.fd, &mine);
    bool expected =
        fstatat(dirFd, copy.name.c_str(), &displaced, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(displaced, old);
    int waitFd = expected ? oldFd : OpenToRead(dirFd, copy.name, displaced);
    if (!expected && oldFd >= 0) close(oldFd);
    // A file the player may not read cannot be waited for: only its owner
    // or root could be saving it.
    bool ended = waitFd < 0 || WaitForSavesOn(waitFd, deadlineMillis);
    int result = 1;
    bool keepAtCopysName = false;
    if (!ended) {
        // That save puts its own file over the copy, which holds the same
        // bytes as the file it decided from.
        *failure = "another save held the lock too long";
        result = -1;
    } else if (!expected) {
        // Another save replaced the file after it was copied: its file goes
        // back to the name, and the copy away.
        if (NameLeadsTo(dirFd, name, mine) &&
            renameat2(dirFd, copy.name.c_str(), dirFd, name, RENAME_EXCHANGE) != 0) {
            *failure = std::string("cannot give a file back its place: ") + std::strerror(errno);
            result = -1;
            keepAtCopysName = true;
        } else {
            result = 0;
        }
    }
    // The file that was replaced, or the copy given back; never the other
    // save's file, when it could not be given back.
    if (!keepAtCopysName) unlinkat(dirFd, copy.name.c_str(), 0);
    if (waitFd >= 0) close(waitFd);
    if (result == 1) {
        *copyFd = copy.fd;
    } else {
        close(copy.fd);
    }
    return result;
}

}  // namespace

long long LockClockMillis() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int TakeTheFilesPlace(int dirFd, const char* name, const struct stat& old, long long deadlineMillis,
                      int* copyFd, std::string* failure) {
    // Every step below tells the file it decided on from others by its
    // device and inode number. Unless that file is held open, another
    // save may remove it and a new file (that save's own) may be given
    // the same number: the new best would be taken for the old file and
    // thrown away. O_PATH holds it without reading it.
    int pinFd = openat(dirFd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat pinned {};
    if (pinFd < 0 || fstat(pinFd, &pinned) != 0 || !SameFile(pinned, old)) {
        if (pinFd >= 0) close(pinFd);
        return 0;  // it is gone or replaced already: look again
    }
    int result = TakeThePinnedFilesPlace(dirFd, name, old, deadlineMillis, copyFd, failure);
    close(pinFd);
    return result;
}
