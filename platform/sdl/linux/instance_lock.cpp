// The single-instance lock on Linux: a listening socket in the abstract
// namespace, named from the user id and the window title. Nothing on disk
// that someone else could take first, nothing left behind: the kernel frees
// the name when the holder dies. Abstract names belong to the network
// namespace, so copies in different network namespaces never meet.
#include "platform/sdl/seams/instance_lock.h"
#include "platform/sdl/linux/instance_lock_name.h"
#include "platform/sdl/linux/socket_owner.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr size_t kMaxEncodedTitle = 60;
// Anyone may bind any abstract name: a name that the kernel says another
// user holds is skipped for the next one, up to this many.
constexpr int kNamesToTry = 8;
int lockFd = -1;

socklen_t AbstractAddress(const char* name, sockaddr_un* address) {
    memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    size_t length = strnlen(name, sizeof address->sun_path - 1);
    memcpy(address->sun_path + 1, name, length);  // sun_path[0] stays 0: the abstract namespace
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
}

// How long a start keeps asking a name's holder that does not answer yet:
// one between its bind and its listen.
constexpr int kAskForMillis = 3000;
// Refused copies are answered every so many pumps, not at every one: each
// look costs a system call, and their visits wait meanwhile in a queue of
// thousands (SOMAXCONN). At most this many are closed per answer.
constexpr int kPumpsPerAnswer = 16;
constexpr int kAnswersAtOnce = 256;
int pumpsSinceAnswer = 0;

enum class Holder { ThisUser, OtherUser, NoAnswer };

// Who holds a name that could not be bound. The holder is asked first: its
// credentials come with the connection (SO_PEERCRED). A holder that cannot be
// asked (not listening, its queue full, or gone) is looked up in the
// kernel's socket table, which names the owner of every socket that carries
// the name, in any state; only a uid from the kernel makes it another
// user's. A socket of this user's that listens is a running copy whose queue
// is full (another user can fill it between two answers): it runs, so it is
// this user's copy. One of this user's that is bound but does not listen yet
// is a copy starting: it is asked again. Any other holder is not a copy of
// this user's game, whether it listens, is merely bound or was connected to
// something else after its bind.
Holder HolderOf(const sockaddr_un& address, socklen_t length) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return Holder::NoAnswer;
    Holder holder = Holder::NoAnswer;
    ucred peer{};
    socklen_t peerSize = sizeof peer;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
        getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) == 0) {
        holder = peer.uid == getuid() ? Holder::ThisUser : Holder::OtherUser;
    }
    close(fd);
    NameHolders holders;
    if (holder == Holder::NoAnswer &&
        AbstractNameHolders(address.sun_path + 1, length - offsetof(sockaddr_un, sun_path) - 1, getuid(),
                            &holders)) {
        if (holders.thisUserListens) {
            holder = Holder::ThisUser;
        } else if (holders.otherUser && !holders.thisUserBoundOnly) {
            holder = Holder::OtherUser;
        }
    }
    return holder;
}

enum class Bound { Taken, InUse, Failed };

// Binds the name and listens on it; the socket does not block, so that the
// pump can answer refused copies without waiting.
Bound BindName(const sockaddr_un& address, socklen_t length, char* why, size_t whySize) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        snprintf(why, whySize, "cannot make the lock's socket: %s", strerror(errno));
        return Bound::Failed;
    }
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && listen(fd, SOMAXCONN) == 0) {
        lockFd = fd;
        return Bound::Taken;
    }
    int error = errno;
    close(fd);
    if (error == EADDRINUSE) return Bound::InUse;
    snprintf(why, whySize, "cannot take the lock %s: %s", address.sun_path + 1, strerror(error));
    return Bound::Failed;
}

void SleepOneMillisecond() {
    timespec pause{0, 1000000};
    nanosleep(&pause, nullptr);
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
        Holder holder = Holder::NoAnswer;
        // A holder that cannot be asked yet is asked again, and the name
        // tried again: it may be a copy that has bound but not yet listens,
        // or one that has just ended.
        for (int waited = 0; holder == Holder::NoAnswer; ++waited) {
            switch (BindName(address, length, why, whySize)) {
                case Bound::Taken:
                    if (attempt > 0) {
                        snprintf(why, whySize,
                                 "the lock's first %d names are held by other users; took the next", attempt);
                    }
                    return LockResult::Taken;
                case Bound::Failed:
                    return LockResult::Failed;
                case Bound::InUse:
                    break;
            }
            holder = HolderOf(address, length);
            if (holder == Holder::NoAnswer) {
                if (waited == kAskForMillis) {
                    snprintf(why, whySize, "the holder of the lock %s does not answer", name);
                    return LockResult::Failed;
                }
                SleepOneMillisecond();
            }
        }
        if (holder == Holder::ThisUser) return LockResult::HeldElsewhere;
    }
    // Other users hold every name: starting unguarded is better than letting
    // them keep this user's game from starting.
    snprintf(why, whySize, "every name of the lock is held by other users; starting without it");
    return LockResult::Taken;
}

void AnswerRefusedCopies() {
    if (lockFd < 0 || ++pumpsSinceAnswer < kPumpsPerAnswer) return;
    pumpsSinceAnswer = 0;
    for (int answered = 0; answered < kAnswersAtOnce; ++answered) {
        int fd = accept4(lockFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        close(fd);
    }
}

void FreeInstanceLock() {
    if (lockFd >= 0) close(lockFd);
    lockFd = -1;
}
