// Writing a save's new bytes to a file of their own. Unnamed first (O_TMPFILE):
// a crash before it gets its name leaves nothing behind. The file is locked
// before it has a name, so the sweep of leftovers never takes it.
#include "records/linux/hiscore_new_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include "records/file_notes.h"
#include "records/temporary_name.h"

namespace {

constexpr const char* kHiScoreFile = "HiScore.dat";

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

// A write lock that nobody else can hold yet: the file is new.
bool LockNew(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool RandomTemporaryName(std::string* name) {
    unsigned char random[kTemporaryRandomLength];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        return false;
    }
    *name = TemporaryNameFor(kHiScoreFile, random);
    return true;
}

// Gives a name in dirFd to the unnamed file fd (opened with O_TMPFILE), or,
// when fd is -1, creates a new named file. The name goes into name. The open
// file, or -1 when no name could be had.
int NameTemporary(int dirFd, int fd, mode_t mode, std::string* name) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        if (!RandomTemporaryName(name)) {
            return -1;
        }
        if (fd >= 0) {
            std::string self = "/proc/self/fd/" + std::to_string(fd);
            if (linkat(AT_FDCWD, self.c_str(), dirFd, name->c_str(), AT_SYMLINK_FOLLOW) == 0) {
                return fd;
            }
        } else {
            int created =
                openat(dirFd, name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (created >= 0) {
                if (LockNew(created)) return created;
                int error = errno;
                unlinkat(dirFd, name->c_str(), 0);
                close(created);
                name->clear();
                errno = error;
                return -1;
            }
        }
        if (errno != EEXIST) {
            name->clear();
            return -1;
        }
    }
    name->clear();
    return -1;
}

// The new file takes the old one's owner, group and mode where it can. A
// member of a shared folder's group cannot give the file to its old owner,
// but keeps its group, so that the other members can still replace it.
// A group the player is not in cannot be kept, and is not missed: the file
// was another user's, which the player may replace but not share.
bool IsPlayersGroup(gid_t group) {
    if (group == getegid()) return true;
    gid_t groups[256];
    int count = getgroups(256, groups);
    for (int i = 0; i < count; ++i) {
        if (groups[i] == group) return true;
    }
    return false;
}

void TakeOldOwnership(int fd, const struct stat& old) {
    if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 &&
        IsPlayersGroup(old.st_gid)) {
        NoteFile("%s: the group of the old file could not be kept: %s", kHiScoreFile, std::strerror(errno));
    }
    fchmod(fd, old.st_mode & 0777);
}

void Fail(NewFile* file, const char* what) {
    file->failed = what;
    file->error = errno;
}

// The bytes go to an unnamed file first, so that a crash before it is linked
// in leaves nothing. false when that way is not open here: no unnamed files
// on this file system, or no /proc to link one through (a container, a
// chroot); the caller then takes the named way.
bool WriteUnnamed(int dirFd, const struct stat* old, const unsigned char* bytes, std::size_t count,
                  NewFile* file) {
    // Without a name yet, the umask already applies to the mode.
    int fd = openat(dirFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
            return false;
        }
        Fail(file, "cannot create a file in the folder");
        return true;
    }
    file->fd = fd;
    if (!LockNew(fd)) {
        Fail(file, "cannot lock the new file");
        return true;
    }
    if (old != nullptr) {
        TakeOldOwnership(fd, *old);
    }
    if (!WriteAll(fd, bytes, count) || fsync(fd) != 0) {
        Fail(file, "cannot write the new bytes");
        return true;
    }
    return NameTemporary(dirFd, fd, 0, &file->name) >= 0;
}

void WriteNamed(int dirFd, const struct stat* old, const unsigned char* bytes, std::size_t count,
                NewFile* file) {
    int fd = NameTemporary(dirFd, -1, 0666, &file->name);
    if (fd < 0) {
        Fail(file, "cannot create a file in the folder");
        return;
    }
    file->fd = fd;
    if (old != nullptr) {
        TakeOldOwnership(fd, *old);
    }
    if (!WriteAll(fd, bytes, count) || fsync(fd) != 0) {
        Fail(file, "cannot write the new bytes");
    }
}

}  // namespace

NewFile WriteNewFile(int dirFd, const struct stat* old, const unsigned char* bytes, std::size_t count) {
    NewFile file;
    if (!WriteUnnamed(dirFd, old, bytes, count, &file)) {
        if (file.fd >= 0) close(file.fd);
        file.fd = -1;
        WriteNamed(dirFd, old, bytes, count, &file);
    }
    if (file.failed != nullptr) {
        if (!file.name.empty()) {
            unlinkat(dirFd, file.name.c_str(), 0);  // if this fails too, the next start sweeps it away
            file.name.clear();
        }
        if (file.fd >= 0) close(file.fd);
        file.fd = -1;
    }
    return file;
}
