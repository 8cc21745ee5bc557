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
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "records/file_notes.h"

namespace {

constexpr const char* kHiScoreFile = "HiScore.dat";
// Temporary files are "HiScore.dat." and six letters or digits.
constexpr const char* kTemporaryPrefix = "HiScore.dat.";
constexpr std::size_t kTemporarySuffixLength = 6;
constexpr int kMaxLinks = 8;

// What "HiScore.dat" stands for: the name itself, or the end of its chain of
// links. `exists` is false only when the bare name is missing.
struct Target {
    std::string path = kHiScoreFile;
    bool exists = false;
    struct stat status {};
};

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A link is followed only when it belongs to us or to root, as the kernel's
// own rule for links in shared folders has it; a link anyone else planted
// could point our save at any file of ours. The end of the chain must be a
// regular file. 0 with *target filled, or -1 with a note saying why.
int FindTarget(Target* target, const char* doing) {
    for (int links = 0;; ++links) {
        if (lstat(target->path.c_str(), &target->status) != 0) {
            if (errno == ENOENT && links == 0) {
                return 0;
            }
            NoteFile("%s: not %s: %s leads nowhere: %s", kHiScoreFile, doing, target->path.c_str(),
                     std::strerror(errno));
            return -1;
        }
        if (!S_ISLNK(target->status.st_mode)) {
            break;
        }
        if (target->status.st_uid != geteuid() && target->status.st_uid != 0) {
            NoteFile("%s: not %s: the link %s belongs to another user", kHiScoreFile, doing,
                     target->path.c_str());
            return -1;
        }
        if (links == kMaxLinks) {
            NoteFile("%s: not %s: too many links", kHiScoreFile, doing);
            return -1;
        }
        char to[4096];
        ssize_t length = readlink(target->path.c_str(), to, sizeof to - 1);
        if (length <= 0) {
            NoteFile("%s: not %s: cannot read the link %s", kHiScoreFile, doing, target->path.c_str());
            return -1;
        }
        to[length] = '\0';
        target->path = to[0] == '/' ? std::string(to) : DirectoryOf(target->path) + "/" + to;
    }
    if (!S_ISREG(target->status.st_mode)) {
        NoteFile("%s: not %s: %s is not a regular file", kHiScoreFile, doing, target->path.c_str());
        return -1;
    }
    target->exists = true;
    return 0;
}

bool IsTemporaryName(const char* name) {
    std::size_t prefix = std::strlen(kTemporaryPrefix);
    if (std::strncmp(name, kTemporaryPrefix, prefix) != 0 ||
        std::strlen(name) != prefix + kTemporarySuffixLength) {
        return false;
    }
    for (const char* c = name + prefix; *c != '\0'; ++c) {
        bool alphanumeric = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        if (!alphanumeric) {
            return false;
        }
    }
    return true;
}

// Removes temporary files of our own that a crash, or a folder made
// unwritable during a save, left in directory: only regular files of ours at
// our temporary names, never anything larger than a hi-score file.
void SweepTemporaries(const std::string& directory) {
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) {
        return;
    }
    int dirFd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        struct stat status {};
        if (IsTemporaryName(entry->d_name) &&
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

bool WriteAll(int fd, const unsigned char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t written = write(fd, bytes, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// Gives a name in dirFd to the unnamed file fd (opened with O_TMPFILE), or,
// when fd is -1, creates a new named file. The name goes into name. The open
// file, or -1 when no name could be had.
int NameTemporary(int dirFd, int fd, mode_t mode, std::string* name) {
    const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 64; ++attempt) {
        unsigned char random[kTemporarySuffixLength];
        if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            return -1;
        }
        *name = kTemporaryPrefix;
        for (unsigned char r : random) {
            *name += kLetters[r % (sizeof kLetters - 1)];
        }
        if (fd >= 0) {
            std::string self = "/proc/self/fd/" + std::to_string(fd);
            if (linkat(AT_FDCWD, self.c_str(), dirFd, name->c_str(), AT_SYMLINK_FOLLOW) == 0) {
                return fd;
            }
        } else {
            int created =
                openat(dirFd, name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (created >= 0) {
                return created;
            }
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

// The new file takes the old one's owner, group and mode where it can. A
// member of a shared folder's group cannot give the file to its old owner,
// but keeps its group, so that the other members can still replace it.
void TakeOldOwnership(int fd, const Target& target) {
    if (fchown(fd, target.status.st_uid, target.status.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), target.status.st_gid) != 0) {
        NoteFile("%s: the group of the old file could not be kept: %s", kHiScoreFile, std::strerror(errno));
    }
    fchmod(fd, target.status.st_mode & 0777);
}

int Replace(const Target& target, const unsigned char bytes[4]) {
    std::string directory = DirectoryOf(target.path);
    int dirFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        NoteFile("%s: not saved: cannot open the folder %s: %s", kHiScoreFile, directory.c_str(),
                 std::strerror(errno));
        return -1;
    }
    SweepTemporaries(directory);
    // The bytes go to an unnamed file first: a crash before it is linked in
    // leaves nothing. Where the file system has no unnamed files, a named one.
    int fd = openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    bool unnamed = fd >= 0;
    if (unnamed) {
        // Without a name yet, the umask already applies to the mode.
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        NoteFile("%s: not saved: cannot create a file in %s: %s", kHiScoreFile, directory.c_str(),
                 std::strerror(errno));
        close(dirFd);
        return -1;
    }
    std::string name;
    if (!unnamed && (fd = NameTemporary(dirFd, -1, 0666, &name)) < 0) {
        NoteFile("%s: not saved: cannot create a file in %s: %s", kHiScoreFile, directory.c_str(),
                 std::strerror(errno));
        close(dirFd);
        return -1;
    }
    if (target.exists) {
        TakeOldOwnership(fd, target);
    }
    const char* failed = nullptr;
    int error = 0;
    if (!WriteAll(fd, bytes, 4) || fsync(fd) != 0) {
        failed = "cannot write the new bytes";
        error = errno;
    } else if (unnamed && NameTemporary(dirFd, fd, 0, &name) < 0) {
        failed = "cannot name the new file";
        error = errno;
    }
    if (close(fd) != 0 && failed == nullptr) {
        failed = "cannot write the new bytes";
        error = errno;
    }
    std::string base =
        target.path.substr(target.path.rfind('/') == std::string::npos ? 0 : target.path.rfind('/') + 1);
    if (failed == nullptr && renameat(dirFd, name.c_str(), dirFd, base.c_str()) != 0) {
        failed = "cannot put the new file in place";
        error = errno;
    }
    if (failed != nullptr) {
        if (!name.empty()) {
            unlinkat(dirFd, name.c_str(), 0);  // if this fails too, the next start sweeps it away
        }
        NoteFile("%s: not saved: %s: %s", kHiScoreFile, failed, std::strerror(error));
        close(dirFd);
        return -1;
    }
    fsync(dirFd);  // makes the rename survive a crash; the new bytes are in place either way
    close(dirFd);
    return 0;
}

}  // namespace

int ReadHiScoreFile(unsigned char bytes[4]) {
    SweepTemporaries(".");
    Target target;
    if (FindTarget(&target, "read") != 0 || !target.exists) {
        return -1;
    }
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

int ReplaceHiScoreFile(const unsigned char bytes[4]) {
    Target target;
    if (FindTarget(&target, "saved") != 0) {
        return -1;
    }
    if (target.exists && !IsWritable(target.path, target.status)) {
        NoteFile("%s: not saved: the file is read-only for this user", kHiScoreFile);
        return -1;
    }
    std::string directory = DirectoryOf(target.path);
    struct stat directoryStatus {};
    if (stat(directory.c_str(), &directoryStatus) != 0 || !IsWritable(directory, directoryStatus)) {
        NoteFile("%s: not saved: the folder %s is read-only for this user", kHiScoreFile, directory.c_str());
        return -1;
    }
    return Replace(target, bytes);
}
