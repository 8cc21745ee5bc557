// The hi-score file on POSIX systems.
#include "records/hiscore_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kHiScoreFile = "HiScore.dat";

// A file or directory counts as writable only when the system lets us write it
// and at least one write bit is set: root passes every access check, but a
// file marked read-only must keep its bytes for root too.
bool IsWritable(const std::string& path, const struct stat& status) {
    return (status.st_mode & 0222) != 0 && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t NewFileMode() {
    mode_t mask = umask(0);  // reading the mask means setting it; put it back at once
    umask(mask);
    return 0666 & ~mask;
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

// Makes a finished rename survive a crash; the new bytes are in place either way.
void SyncDirectory(const std::string& directory) {
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Replaces the hi-score file with the four bytes of score, so that at every
// moment the file holds either its old bytes or the new ones: the bytes go to
// a temporary file beside it, reach the disk, and the temporary file is
// renamed over the old one. A link is followed and its target replaced.
// 0 on success; -1 leaves the old file and no temporary file behind.
int ReplaceFile(const unsigned char bytes[4]) {
    std::string target = kHiScoreFile;
    struct stat old;
    bool existed = lstat(target.c_str(), &old) == 0;
    if (!existed && errno != ENOENT) {
        return -1;
    }
    if (existed && S_ISLNK(old.st_mode)) {
        char* resolved = realpath(target.c_str(), nullptr);
        if (resolved == nullptr) {
            return -1;
        }
        target = resolved;
        std::free(resolved);
        if (stat(target.c_str(), &old) != 0) {
            return -1;
        }
    }
    if (existed && !IsWritable(target, old)) {
        return -1;
    }
    std::string directory = DirectoryOf(target);
    struct stat directory_status;
    if (stat(directory.c_str(), &directory_status) != 0 || !IsWritable(directory, directory_status)) {
        return -1;
    }

    std::string temporary = target + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return -1;
    }
    if (existed && fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Only root may give the file away; otherwise it becomes ours.
    }
    mode_t mode = existed ? (old.st_mode & 0777) : NewFileMode();
    bool written = fchmod(fd, mode) == 0 && WriteAll(fd, bytes, 4) && fsync(fd) == 0;
    bool closed = close(fd) == 0;
    if (!written || !closed || rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return -1;
    }
    SyncDirectory(directory);
    return 0;
}

}  // namespace

int ReadHiScoreFile(unsigned char bytes[4]) {
    std::FILE* file = std::fopen(kHiScoreFile, "rb");
    if (file == nullptr) {
        return -1;
    }
    std::size_t count = std::fread(bytes, 1, 4, file);
    std::fclose(file);
    return static_cast<int>(count);
}

int ReplaceHiScoreFile(const unsigned char bytes[4]) { return ReplaceFile(bytes); }
