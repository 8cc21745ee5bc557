// The single-instance lock: $XDG_RUNTIME_DIR, or a private directory of the
// user's own under /tmp, holds one lock file per window title.
#include "platform/sdl/instance_lock.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kMaxEncodedTitle = 180;
int lockFd = -1;

bool SafeByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

uint64_t Fnv1a(const char* text) {
    uint64_t hash = 1469598103934665603u;
    for (; *text != '\0'; ++text) hash = (hash ^ uint8_t(*text)) * 1099511628211u;
    return hash;
}

// A directory that only this user can write into; 0 on success.
int PrivateDirectory(char* dir, size_t dirSize, char* why, size_t whySize) {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    struct stat info;
    if (runtime != nullptr && runtime[0] == '/' && stat(runtime, &info) == 0 && S_ISDIR(info.st_mode)) {
        snprintf(dir, dirSize, "%s", runtime);
        return 0;
    }
    snprintf(dir, dirSize, "/tmp/mashmeter-%u", unsigned(getuid()));
    if (mkdir(dir, 0700) != 0 && errno != EEXIST) {
        snprintf(why, whySize, "cannot create %s: %s", dir, strerror(errno));
        return -1;
    }
    // Someone else's directory, or a link, at that name is not ours to use.
    if (lstat(dir, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 0077) != 0) {
        snprintf(why, whySize, "%s is not a private directory of this user", dir);
        return -1;
    }
    return 0;
}

}  // namespace

void LockFileName(const char* title, char* name, size_t nameSize) {
    char encoded[kMaxEncodedTitle + 4] = {};
    size_t used = 0;
    const char* p = title;
    for (; *p != '\0' && used + 3 <= kMaxEncodedTitle; ++p) {
        unsigned char c = uint8_t(*p);
        if (SafeByte(c)) {
            encoded[used++] = char(c);
        } else {
            used += size_t(snprintf(encoded + used, 4, "%%%02X", c));
        }
    }
    if (*p != '\0') {
        snprintf(name, nameSize, "%s~%016llx.lock", encoded, (unsigned long long)Fnv1a(title));
    } else {
        snprintf(name, nameSize, "%s.lock", encoded);
    }
}

LockResult TakeInstanceLock(const char* title, char* why, size_t whySize) {
    FreeInstanceLock();
    char dir[256];
    if (PrivateDirectory(dir, sizeof dir, why, whySize) != 0) return LockResult::Failed;
    char name[256];
    LockFileName(title, name, sizeof name);
    char path[600];
    snprintf(path, sizeof path, "%s/%s", dir, name);
    int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        snprintf(why, whySize, "cannot open the lock file %s: %s", path, strerror(errno));
        return LockResult::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) return LockResult::HeldElsewhere;
        snprintf(why, whySize, "cannot lock %s: %s", path, strerror(error));
        return LockResult::Failed;
    }
    lockFd = fd;
    return LockResult::Taken;
}

void FreeInstanceLock() {
    if (lockFd >= 0) close(lockFd);
    lockFd = -1;
}
