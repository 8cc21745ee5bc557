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

// Removes temporary files of our own that a crash, or a folder made
// unwritable during a save, left in the folder dirFd: only regular files of
// ours at our temporary names, never anything larger than a hi-score file.
// Only under the save lock, so that no copy's new file goes between its
// link and its rename.
// Every other name in the folder is the player's and stays as it is.
void SweepTemporaries(int dirFd) {
    int listFd = dup(dirFd);
    DIR* dir = listFd < 0 ? nullptr : fdopendir(listFd);
    if (dir == nullptr) {
        if (listFd >= 0) close(listFd);
        return;
    }
    rewinddir(dir);
    while (const dirent* entry = readdir(dir)) {
        struct stat status {};
        if (IsTemporaryNameFor(kHiScoreFile, entry->d_name) &&
            fstatat(dirFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == geteuid() && status.st_nlink == 1 && status.st_size <= 4) {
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

// Replaces the target, whose folder is open as dirFd, with the four bytes.
int Replace(int dirFd, const Target& target, const unsigned char bytes[4]) {
    SweepTemporaries(dirFd);
    NewFile file = WriteNewFile(dirFd, target.exists ? &target.status : nullptr, bytes);
    std::string base =
        target.path.substr(target.path.rfind('/') == std::string::npos ? 0 : target.path.rfind('/') + 1);
    if (file.failed == nullptr && renameat(dirFd, file.name.c_str(), dirFd, base.c_str()) != 0) {
        file.failed = "cannot put the new file in place";
        file.error = errno;
    }
    if (file.failed != nullptr) {
        if (!file.name.empty()) {
            unlinkat(dirFd, file.name.c_str(), 0);  // if this fails too, the next start sweeps it away
        }
        NoteFile("%s: not saved: %s: %s", kHiScoreFile, file.failed, std::strerror(file.error));
        return -1;
    }
    fsync(dirFd);  // makes the rename survive a crash; the new bytes are in place either way
    return 0;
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
    if (target->exists && !IsWritable(target->path, target->status)) {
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

bool AlwaysReplace(const unsigned char[4], int) { return true; }

}  // namespace

int ReadHiScoreFile(unsigned char bytes[4]) {
    Target target;
    int found = FindTarget(&target, "read");
    if (found == 0) {
        // Leftovers of a crash go where the saves make their temporary files.
        // A copy saving right now holds the lock: its file is no leftover.
        // The lock file is not made at start: without one, what a save left
        // goes at the next save, which sweeps under the lock.
        int dirFd = open(DirectoryOf(target.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat folder {};
        std::string failure;
        int lockFd = dirFd < 0 || fstat(dirFd, &folder) != 0
                         ? -1
                         : TakeSaveLock(dirFd, target.exists ? target.status : folder, false, 0, &failure);
        if (lockFd >= 0) {
            SweepTemporaries(dirFd);
            close(lockFd);
        }
        if (dirFd >= 0) {
            close(dirFd);
        }
    }
    if (found != 0 || !target.exists) {
        return -1;
    }
    return ReadTarget(target, bytes);
}

int ReplaceHiScoreFile(const unsigned char bytes[4]) {
    return ReplaceHiScoreFileUnderLock(bytes, AlwaysReplace) < 0 ? -1 : 0;
}

int ReplaceHiScoreFileUnderLock(const unsigned char bytes[4], HiScoreReplaceRule rule) {
    Target target;
    if (FindWritableTarget(&target) != 0) {
        return -1;
    }
    std::string directory = DirectoryOf(target.path);
    int dirFd = OpenFolder(directory);
    if (dirFd < 0) {
        return -1;
    }
    // Without the lock the old file stays: a save made beside another one
    // could write a lower best over a higher one.
    struct stat folder {};
    std::string failure = "cannot read the folder's status";
    int lockFd = fstat(dirFd, &folder) != 0 ? -1
                                            : TakeSaveLock(dirFd, target.exists ? target.status : folder,
                                                           true, kLockWaitMillis, &failure);
    if (lockFd < 0) {
        NoteFile("%s: not saved: %s", kHiScoreFile, failure.c_str());
        close(dirFd);
        return -1;
    }
    // Another copy may have saved while this one waited: the file is looked
    // up and read again under the lock, and the rule decides from that.
    Target now;
    int result = -1;
    if (FindWritableTarget(&now) != 0) {
        result = -1;
    } else if (DirectoryOf(now.path) != directory) {
        NoteFile("%s: not saved: it was moved to another folder during the save", kHiScoreFile);
    } else {
        unsigned char current[4] = {};
        int count = now.exists ? ReadTarget(now, current) : -1;
        if (!rule(current, count)) {
            result = 0;
        } else {
            result = Replace(dirFd, now, bytes) == 0 ? 1 : -1;
        }
    }
    close(lockFd);  // frees the lock
    close(dirFd);
    return result;
}
