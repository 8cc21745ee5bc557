// The hi-score file on POSIX systems. Nothing here waits on a FIFO or a
// device, writes through a link that someone else planted, or leaves a
// temporary file behind.
#include "records/hiscore_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "records/file_notes.h"
#include "records/linux/player_links.h"
#include "records/linux/hiscore_lock.h"
#include "records/linux/hiscore_new_file.h"
#include "records/linux/hiscore_takeover.h"
#include "records/temporary_name.h"

namespace {

constexpr const char* kHiScoreFile = "HiScore.dat";
// How long a save waits for another copy's save to end.
constexpr int kLockWaitMillis = 2000;

// What "HiScore.dat" stands for: the name itself, or the end of its chain of
// links. `exists` is false only when the bare name is missing.
struct Target {
    std::string path = kHiScoreFile;
    bool exists = false;
    struct stat status {};
};

// The end of the chain of links at the name must be a regular file. 0 with
// *target filled, or -1 with a note saying why.
int FindTarget(Target* target, const char* doing) {
    std::string refusal = std::string(kHiScoreFile) + ": not " + doing;
    int found = FollowPlayersLinks(&target->path, &target->status, refusal.c_str());
    if (found <= 0) return found;
    if (!S_ISREG(target->status.st_mode)) {
        NoteFile("%s: %s is not a regular file", refusal.c_str(), target->path.c_str());
        return -1;
    }
    target->exists = true;
    return 0;
}

// The lock file that earlier versions of the game kept beside the file. It
// stands for nothing now; one of the player's own goes with the sweep.
constexpr const char* kOldLockFile = ".HiScore.dat.lock";

// Whether another process holds a lock on the open file fd: a save at work
// on it.
bool IsLocked(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
}

// Whether the name in dirFd is a regular file of the player's own, with no
// other link, of at most `largest` bytes, that no save is at work on.
bool IsOwnIdleFile(int dirFd, const char* name, off_t largest) {
    int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat status {};
    bool idle = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
                status.st_nlink == 1 && status.st_size <= largest && !IsLocked(fd);
    close(fd);
    return idle;
}

// Removes temporary files of our own that a crash, or a folder made
// unwritable during a save, left in the folder dirFd: only regular files of
// ours at our temporary names, never anything larger than a hi-score file,
// and never one that a save holds locked (every save locks its
// new file before the file has a name). Every other name in the folder is
// the player's and stays as it is.
void SweepTemporaries(int dirFd) {
    int listFd = dup(dirFd);
    DIR* dir = listFd < 0 ? nullptr : fdopendir(listFd);
    if (dir == nullptr) {
        if (listFd >= 0) close(listFd);
        return;
    }
    rewinddir(dir);
    while (const dirent* entry = readdir(dir)) {
        if ((IsTemporaryNameFor(kHiScoreFile, entry->d_name) && IsOwnIdleFile(dirFd, entry->d_name, 4)) ||
            (std::strcmp(entry->d_name, kOldLockFile) == 0 && IsOwnIdleFile(dirFd, entry->d_name, 0))) {
            unlinkat(dirFd, entry->d_name, 0);
        }
    }
    closedir(dir);
}

// A file or directory counts as writable only when the system lets us write it
// and at least one write bit is set: root passes every access check, but a
// file marked read-only must keep its bytes for root too.
bool IsWritable(const std::string& path, const struct stat& status) {
    return (status.st_mode & 0222) != 0 && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

std::string BaseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void NoteNotSaved(const char* why, int error) {
    NoteFile("%s: not saved: %s: %s", kHiScoreFile, why, std::strerror(error));
}

// Replaces the locked file at `base` in the folder dirFd with the four bytes.
int Replace(int dirFd, const std::string& base, const LockedFile& locked, const unsigned char bytes[4]) {
    SweepTemporaries(dirFd);
    NewFile file = WriteNewFile(dirFd, &locked.status, bytes, 4);
    if (file.failed == nullptr && renameat(dirFd, file.name.c_str(), dirFd, base.c_str()) != 0) {
        file.failed = "cannot put the new file in place";
        file.error = errno;
        unlinkat(dirFd, file.name.c_str(), 0);  // if this fails too, the next start sweeps it away
    }
    // The new file stays locked until it is in place: a save waiting for
    // the old one then finds the name changed, and one that opens the new
    // one waits for this one to end.
    if (file.fd >= 0) close(file.fd);
    if (file.failed != nullptr) {
        NoteNotSaved(file.failed, file.error);
        return -1;
    }
    fsync(dirFd);  // makes the rename survive a crash; the new bytes are in place either way
    return 0;
}

// Makes the first file at `base`: linked in under its name only if no file
// has the name meanwhile. 1 made; 0 when another copy made one first; -1
// failed with a note.
int Create(int dirFd, const std::string& base, const unsigned char bytes[4]) {
    SweepTemporaries(dirFd);
    NewFile file = WriteNewFile(dirFd, nullptr, bytes, 4);
    if (file.failed != nullptr) {
        NoteNotSaved(file.failed, file.error);
        return -1;
    }
    int made = linkat(dirFd, file.name.c_str(), dirFd, base.c_str(), 0) == 0 ? 1 : errno == EEXIST ? 0 : -1;
    int error = errno;
    unlinkat(dirFd, file.name.c_str(), 0);
    close(file.fd);
    if (made < 0) {
        NoteNotSaved("cannot put the new file in place", error);
        return -1;
    }
    fsync(dirFd);
    return made;
}

// What the locked file holds, as ReadTarget gives it.
int ReadLocked(const LockedFile& locked, unsigned char bytes[4]) {
    if (!locked.readable) return -1;
    int count = 0;
    while (count < 4) {
        ssize_t got = pread(locked.fd, bytes + count, static_cast<std::size_t>(4 - count), count);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        count += static_cast<int>(got);
    }
    return count;
}

int ReadTarget(const Target& target, unsigned char bytes[4]) {
    int fd = open(target.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        NoteFile("%s: not read: %s", kHiScoreFile, std::strerror(errno));
        return -1;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        NoteFile("%s: not read: it is not a regular file", kHiScoreFile);
        close(fd);
        return -1;
    }
    int count = 0;
    while (count < 4) {
        ssize_t got = read(fd, bytes + count, static_cast<std::size_t>(4 - count));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        count += static_cast<int>(got);
    }
    close(fd);
    return count;
}

// What the file stands for, when the save may replace it. 0 with *target
// filled, or -1 with a note saying why not.
int FindWritableTarget(Target* target) {
    if (FindTarget(target, "saved") != 0) {
        return -1;
    }
    // A file marked read-only keeps its bytes. Another user's file that
    // this one may not write is replaced like any other, where the folder
    // lets the player replace it (see hiscore_lock.h).
    if (target->exists &&
        ((target->status.st_mode & 0222) == 0 ||
         (target->status.st_uid == geteuid() && !IsWritable(target->path, target->status)))) {
        NoteFile("%s: not saved: the file is read-only for this user", kHiScoreFile);
        return -1;
    }
    std::string directory = DirectoryOf(target->path);
    struct stat directoryStatus {};
    if (stat(directory.c_str(), &directoryStatus) != 0 || !IsWritable(directory, directoryStatus)) {
        NoteFile("%s: not saved: the folder %s is read-only for this user", kHiScoreFile, directory.c_str());
        return -1;
    }
    return 0;
}

int OpenFolder(const std::string& directory) {
    int dirFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        NoteFile("%s: not saved: cannot open the folder %s: %s", kHiScoreFile, directory.c_str(),
                 std::strerror(errno));
    }
    return dirFd;
}

}  // namespace

int ReadHiScoreFile(unsigned char bytes[4]) {
    Target target;
    int found = FindTarget(&target, "read");
    if (found == 0) {
        // Leftovers of a crash go where the saves make their temporary files.
        int dirFd = open(DirectoryOf(target.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            SweepTemporaries(dirFd);
            close(dirFd);
        }
    }
    if (found != 0 || !target.exists) {
        return -1;
    }
    return ReadTarget(target, bytes);
}

int ReplaceHiScoreFileUnderLock(const unsigned char bytes[4], HiScoreReplaceRule rule) {
    Target target;
    if (FindWritableTarget(&target) != 0) {
        return -1;
    }
    std::string directory = DirectoryOf(target.path);
    std::string base = BaseName(target.path);
    int dirFd = OpenFolder(directory);
    if (dirFd < 0) {
        return -1;
    }
    // Without the lock the old file stays: a save made beside another one
    // could write a lower best over a higher one. Another copy may have
    // saved while this one waited: the rule decides from what the locked
    // file holds.
    int result = -1;
    bool tryAgain = true;
    for (int attempt = 0; attempt < 8 && tryAgain; ++attempt) {
        tryAgain = false;
        LockedFile locked;
        std::string failure;
        int found = LockHiScoreFile(dirFd, base.c_str(), kLockWaitMillis, &locked, &failure);
        if (found < 0) {
            NoteFile("%s: not saved: %s", kHiScoreFile, failure.c_str());
            break;
        }
        unsigned char current[4] = {};
        int count = found == 1 ? ReadLocked(locked, current) : -1;
        if (!rule(current, count)) {
            result = 0;
        } else if (found == 1) {
            result = Replace(dirFd, base, locked, bytes) == 0 ? 1 : -1;
        } else {
            int made = Create(dirFd, base, bytes);
            result = made == 1 ? 1 : -1;
            tryAgain = made == 0;  // another copy made it first: that one is locked and read
        }
        if (locked.fd >= 0) close(locked.fd);  // frees the lock
    }
    if (tryAgain) NoteFile("%s: not saved: the file keeps being replaced", kHiScoreFile);
    close(dirFd);
    return result;
}
