// The single-instance lock on Linux: a listening socket in the abstract
// namespace, named from the user id and the window title. Nothing on disk
// that someone else could take first, nothing left behind: the kernel frees
// the name when the holder dies. Abstract names belong to the network
// namespace, so copies in different network namespaces never meet.
#include "platform/sdl/instance_lock.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr size_t kMaxEncodedTitle = 60;
// Anyone may bind any abstract name: a name held by another user is skipped
// for the next one, up to this many.
constexpr int kNamesToTry = 8;
int lockFd = -1;

socklen_t AbstractAddress(const char* name, sockaddr_un* address) {
    memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    size_t length = strnlen(name, sizeof address->sun_path - 1);
    memcpy(address->sun_path + 1, name, length);  // sun_path[0] stays 0: the abstract namespace
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
}

enum class Holder { ThisUser, SomeoneElse };

// Who holds a name that could not be bound: the credentials of the socket
// that listens on it. A name that cannot be asked counts as someone else's.
Holder HolderOf(const sockaddr_un& address, socklen_t length) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return Holder::SomeoneElse;
    Holder holder = Holder::SomeoneElse;
    ucred peer{};
    socklen_t peerSize = sizeof peer;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
        getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) == 0 && peer.uid == getuid()) {
        holder = Holder::ThisUser;
    }
    close(fd);
    return holder;
}

}  // namespace

void InstanceLockName(const char* title, unsigned uid, int attempt, char* name, size_t nameSize) {
    char encoded[kMaxEncodedTitle + 24];
    EncodeLockTitle(title, kMaxEncodedTitle, encoded, sizeof encoded);
    int length = snprintf(name, nameSize, "mashmeter-%u-%s", uid, encoded);
    if (attempt > 0) snprintf(name + length, nameSize - size_t(length), "-%d", attempt);
}

LockResult TakeInstanceLock(const char* title, char* why, size_t whySize) {
    FreeInstanceLock();
    why[0] = '\0';
    for (int attempt = 0; attempt < kNamesToTry; ++attempt) {
        char name[sizeof(sockaddr_un::sun_path)];
        InstanceLockName(title, unsigned(getuid()), attempt, name, sizeof name);
        sockaddr_un address;
        socklen_t length = AbstractAddress(name, &address);
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            snprintf(why, whySize, "cannot make the lock's socket: %s", strerror(errno));
            return LockResult::Failed;
        }
        // The backlog only has to hold the refused copies' short visits.
        if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
            listen(fd, SOMAXCONN) == 0) {
            lockFd = fd;
            if (attempt > 0) {
                snprintf(why, whySize, "the lock's first %d names are held by other users; took the next",
                         attempt);
            }
            return LockResult::Taken;
        }
        int error = errno;
        close(fd);
        if (error != EADDRINUSE) {
            snprintf(why, whySize, "cannot take the lock %s: %s", name, strerror(error));
            return LockResult::Failed;
        }
        if (HolderOf(address, length) == Holder::ThisUser) return LockResult::HeldElsewhere;
    }
    // Other users hold every name: starting unguarded is better than letting
    // them keep this user's game from starting.
    snprintf(why, whySize, "every name of the lock is held by other users; starting without it");
    return LockResult::Taken;
}

void FreeInstanceLock() {
    if (lockFd >= 0) close(lockFd);
    lockFd = -1;
}
