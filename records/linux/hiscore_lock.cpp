// The save lock on Linux: see hiscore_lock.h.
#include "records/linux/hiscore_lock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Write bits only: the owner's, and those of the group and of others where
// the hi-score file (or the folder, before there is a file) has them.
mode_t LockMode(const struct stat& reference) { return 0200 | (reference.st_mode & 0022); }

// The lock file of our own follows the hi-score file's write bits and group,
// so that whoever may write that file can take the lock, and nobody else.
void FollowReference(int fd, struct stat* status, const struct stat& reference) {
    mode_t mode = LockMode(reference);
    if ((mode & 0020) != 0 && status->st_gid != reference.st_gid &&
        fchown(fd, static_cast<uid_t>(-1), reference.st_gid) != 0) {
        mode &= ~static_cast<mode_t>(0020);  // not ours to give to that group
    }
    if ((status->st_mode & 07777) != mode) fchmod(fd, mode);
    fstat(fd, status);
}

// Why a lock file may not stand for the save lock, or nullptr when it may.
const char* Refusal(const struct stat& status, const struct stat& reference) {
    if (!S_ISREG(status.st_mode) || status.st_nlink != 1) return "it is not a regular file of its own";
    if (status.st_uid != geteuid() && status.st_uid != reference.st_uid && status.st_uid != 0) {
        return "it belongs to another user";  // who could change its bits at will
    }
    if ((status.st_mode & 0444) != 0) return "it can be read, so a reader could hold it";
    if ((status.st_mode & 0022 & ~reference.st_mode) != 0 ||
        ((status.st_mode & 0020) != 0 && status.st_gid != reference.st_gid)) {
        return "users who may not write the hi-score file could hold it";
    }
    return nullptr;
}

// Waits for the write lock, up to waitMillis; false with errno set when it
// stays held (EAGAIN) or cannot be had.
bool WaitForWriteLock(int fd, int waitMillis) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;  // l_start and l_len 0: the whole file
    for (int waited = 0;; ++waited) {
        if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
        if ((errno != EAGAIN && errno != EACCES && errno != EINTR) || waited >= waitMillis) {
            if (errno == EACCES) errno = EAGAIN;
            return false;
        }
        usleep(1000);
    }
}

}  // namespace

int TakeSaveLock(int dirFd, const struct stat& reference, bool mayCreate, int waitMillis,
                 std::string* failure) {
    // A lock file that someone removed between our open and our lock stands
    // for nothing: another copy may lock a new one under the name. Looked up
    // again until the name and the locked file agree.
    for (int attempt = 0; attempt < 8; ++attempt) {
        int flags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
        int fd = openat(dirFd, kSaveLockName, mayCreate ? flags | O_CREAT : flags, LockMode(reference));
        if (fd < 0) {
            *failure =
                std::string("cannot open the lock file ") + kSaveLockName + ": " + std::strerror(errno);
            return -1;
        }
        struct stat status {};
        if (fstat(fd, &status) != 0) {
            *failure = std::string("cannot read the lock file's status: ") + std::strerror(errno);
            close(fd);
            return -1;
        }
        if (status.st_uid == geteuid() && S_ISREG(status.st_mode)) FollowReference(fd, &status, reference);
        if (const char* refusal = Refusal(status, reference)) {
            *failure = std::string("the lock file ") + kSaveLockName + " is refused: " + refusal;
            close(fd);
            return -1;
        }
        if (!WaitForWriteLock(fd, waitMillis)) {
            *failure = errno == EAGAIN
                           ? "another save held the lock for more than " + std::to_string(waitMillis) + " ms"
                           : std::string("cannot lock: ") + std::strerror(errno);
            close(fd);
            return -1;
        }
        struct stat named {};
        if (fstatat(dirFd, kSaveLockName, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == status.st_dev && named.st_ino == status.st_ino) {
            return fd;
        }
        close(fd);
    }
    *failure = std::string("the lock file ") + kSaveLockName + " keeps being replaced";
    return -1;
}
