// The single-instance lock in every order of events: copies refused again and
// again while one runs, another user's flood of connections to the lock's
// name, and two copies started at the same moment. Each other copy is a
// child process that takes the lock the way InitKit does.
#include <gtest/gtest.h>

#include <chrono>
#include <cerrno>
#include <cstring>
#include <string>
#include <cstdio>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/sdl/linux/instance_lock_name.h"
#include "platform/sdl/seams/instance_lock.h"
#include "tests/kit/kit_fixture.h"
#include "tests/support/other_user.h"

namespace kit_test {
namespace {

constexpr const char* kTitle = "kit test";

// Another copy's start: what TakeInstanceLock gave it, as its exit code.
pid_t StartOtherCopy() {
    pid_t child = fork();
    if (child == 0) {
        char why[256];
        _exit(int(TakeInstanceLock(kTitle, why, sizeof why)));
    }
    return child;
}

// Waits for a copy while this one goes on pumping, as the running game does.
LockResult WaitWhilePumping(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        PumpMessages();
        usleep(200);
    }
    return WIFEXITED(status) ? LockResult(WEXITSTATUS(status)) : LockResult::Failed;
}

const char* Name(LockResult result) {
    switch (result) {
        case LockResult::Taken:
            return "taken";
        case LockResult::HeldElsewhere:
            return "refused";
        case LockResult::Failed:
            return "failed";
    }
    return "?";
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The abstract socket address of the lock's first name for a user.
struct LockAddress {
    sockaddr_un socket{};
    socklen_t length = 0;
    const sockaddr* address() const { return reinterpret_cast<const sockaddr*>(&socket); }
};

LockAddress AddressOfLockName(unsigned uid) {
    char name[108];
    InstanceLockName(kTitle, uid, 0, name, sizeof name);
    LockAddress lock;
    lock.socket.sun_family = AF_UNIX;
    memcpy(lock.socket.sun_path + 1, name, strlen(name));
    lock.length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + strlen(name));
    return lock;
}

// More refused starts than the lock's queue holds: the running copy answers
// them, so none is ever taken for a start of another user's.
TEST_F(StartedKit, ManyRefusedStartsAreAllRefused) {
    constexpr int kStarts = 4200;
    int refused = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kStarts; ++i) {
        LockResult result = WaitWhilePumping(StartOtherCopy());
        if (result == LockResult::HeldElsewhere) {
            ++refused;
        } else if (i - refused == 0) {
            ADD_FAILURE() << "start " << i << ": expected refused, got " << Name(result);
        }
    }
    EXPECT_EQ(refused, kStarts) << "expected every start refused";
    std::printf("%d of %d starts refused while one copy ran, in %.1f s\n", refused, kStarts,
                SecondsSince(start));
}

// Another user connects to the lock's name thousands of times and keeps the
// connections: the player's second start is still refused.
TEST_F(StartedKit, AnotherUsersConnectionsDoNotLetASecondCopyStart) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
    constexpr int kConnections = 5000;
    const LockAddress lock = AddressOfLockName(unsigned(getuid()));
    test_support::OtherUser flooder = test_support::StartOtherUser(
        [&lock] {
            int connected = 0;
            auto start = std::chrono::steady_clock::now();
            while (connected < kConnections && SecondsSince(start) < 10) {
                int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
                if (fd < 0) break;
                if (connect(fd, lock.address(), lock.length) == 0) {
                    ++connected;  // kept open
                } else {
                    close(fd);
                    usleep(100);
                }
            }
            return connected;
        },
        kConnections + 64);
    int connected = -1;
    ASSERT_TRUE(test_support::ReadOtherUsersReport(flooder, connected, [] { PumpMessages(); }))
        << "expected the other user's connections made";

    LockResult second = WaitWhilePumping(StartOtherCopy());
    EXPECT_EQ(second, LockResult::HeldElsewhere) << "expected the second copy refused, got " << Name(second);
    std::printf("another user connected %d times; the second copy was %s\n", connected, Name(second));
    test_support::StopOtherUser(flooder);
}

// Another user's socket at the lock's first name that cannot be asked: bound
// without listening, listening with its queue full, or bound and then
// connected to a listener of that user's elsewhere. The kernel's socket table
// names its owner, so the name is skipped at once: the start neither waits
// for an answer nor gives up.
TEST(InstanceLock, AnotherUsersSilentSocketIsSkipped) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to bind the name as another user";
    enum class Kind { Bound, ListeningFull, Connected };
    const struct {
        const char* name;
        Kind kind;
    } rows[] = {{"bound, not listening", Kind::Bound},
                {"listening, queue full", Kind::ListeningFull},
                {"bound, then connected elsewhere", Kind::Connected}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const LockAddress lock = AddressOfLockName(unsigned(getuid()));
        test_support::OtherUser squatter = test_support::StartOtherUser([&lock, kind = row.kind] {
            int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0 || bind(fd, lock.address(), lock.length) != 0) return -1;
            if (kind == Kind::ListeningFull) {
                // A queue of one, filled by the squatter itself and never accepted.
                if (listen(fd, 0) != 0) return -1;
                for (int i = 0; i < 4; ++i) {
                    int visitor = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
                    connect(visitor, lock.address(), lock.length);
                }
            } else if (kind == Kind::Connected) {
                // The name stays bound to a socket that is connected, not listening.
                sockaddr_un elsewhere{};
                elsewhere.sun_family = AF_UNIX;
                const char other[] = "squatters-own-listener";
                memcpy(elsewhere.sun_path + 1, other, sizeof other - 1);
                socklen_t otherLength = socklen_t(offsetof(sockaddr_un, sun_path) + sizeof other);
                int listener = socket(AF_UNIX, SOCK_STREAM, 0);
                if (listener < 0 ||
                    bind(listener, reinterpret_cast<sockaddr*>(&elsewhere), otherLength) != 0 ||
                    listen(listener, 4) != 0 ||
                    connect(fd, reinterpret_cast<sockaddr*>(&elsewhere), otherLength) != 0)
                    return -1;
            }
            return 0;
        });
        int bound = -1;
        ASSERT_TRUE(test_support::ReadOtherUsersReport(squatter, bound))
            << "expected the other user's socket bound";

        char why[256];
        LockResult result = TakeInstanceLock(kTitle, why, sizeof why);
        FreeInstanceLock();
        EXPECT_EQ(result, LockResult::Taken)
            << "expected the start to go on, got " << Name(result) << ": " << why;
        EXPECT_NE(std::string(why).find("held by other users"), std::string::npos)
            << "expected the next name taken, got: " << why;
        test_support::StopOtherUser(squatter);
    }
}

// The running copy's queue full (another user can fill it between two of
// its answers; here this process fills it, and the copy does not pump): a
// second start is still refused at once, so that it brings the running copy
// to the front, instead of waiting for room that may never come.
TEST(InstanceLock, AFullQueueStillRefusesASecondCopy) {
    rlimit files{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    char why[256];
    ASSERT_EQ(TakeInstanceLock(kTitle, why, sizeof why), LockResult::Taken) << why;
    const LockAddress lock = AddressOfLockName(unsigned(getuid()));
    std::vector<int> visitors;
    bool full = false;
    int error = 0;
    while (!full && error == 0) {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            error = errno;
        } else if (connect(fd, lock.address(), lock.length) == 0) {
            visitors.push_back(fd);
        } else {
            full = errno == EAGAIN;
            if (!full) error = errno;
            close(fd);
        }
    }
    if (full) {
        auto start = std::chrono::steady_clock::now();
        int status = 0;
        pid_t child = StartOtherCopy();
        waitpid(child, &status, 0);
        LockResult second = WIFEXITED(status) ? LockResult(WEXITSTATUS(status)) : LockResult::Failed;
        EXPECT_EQ(second, LockResult::HeldElsewhere)
            << "expected the second copy refused, got " << Name(second);
        std::printf("queue full after %zu visits; the second copy was %s in %.2f s\n", visitors.size(),
                    Name(second), SecondsSince(start));
    }
    for (int fd : visitors) close(fd);
    FreeInstanceLock();
    if (!full)
        GTEST_SKIP() << "could not fill the lock's queue: " << visitors.size() << " visits, "
                     << strerror(error);
}

// Two copies started at the same moment: exactly one takes the lock, the
// other is refused; never both, never neither.
TEST(InstanceLock, DoubleStartsLeaveExactlyOne) {
    ScratchDir scratch;
    constexpr int kRounds = 200;
    int wrong = 0;
    auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round) {
        int go[2], results[2], end[2];
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(results), 0);
        ASSERT_EQ(pipe(end), 0);
        pid_t copies[2];
        for (pid_t& copy : copies) {
            copy = fork();
            ASSERT_GE(copy, 0);
            if (copy == 0) {
                close(go[1]);
                close(end[1]);
                char byte;
                if (read(go[0], &byte, 1) != 0) _exit(1);  // both go when the pipe closes
                char why[256];
                byte = char(TakeInstanceLock(kTitle, why, sizeof why));
                if (write(results[1], &byte, 1) != 1) _exit(1);
                while (read(end[0], &byte, 1) > 0) {
                }
                _exit(0);
            }
        }
        close(go[0]);
        close(go[1]);
        char got[2];
        ASSERT_EQ(read(results[0], got, 1), 1);
        ASSERT_EQ(read(results[0], got + 1, 1), 1);
        int taken = (LockResult(got[0]) == LockResult::Taken) + (LockResult(got[1]) == LockResult::Taken);
        int refused = (LockResult(got[0]) == LockResult::HeldElsewhere) +
                      (LockResult(got[1]) == LockResult::HeldElsewhere);
        if (taken != 1 || refused != 1) {
            if (wrong++ == 0) {
                ADD_FAILURE() << "round " << round << ": expected one copy running and one refused, got "
                              << Name(LockResult(got[0])) << " and " << Name(LockResult(got[1]));
            }
        }
        for (int fd : {results[0], results[1], end[0], end[1]}) close(fd);
        for (pid_t copy : copies) waitpid(copy, nullptr, 0);
    }
    EXPECT_EQ(wrong, 0) << "expected exactly one copy in every round";
    std::printf("%d double starts, %d left other than one copy, in %.1f s\n", kRounds, wrong,
                SecondsSince(start));
}

}  // namespace
}  // namespace kit_test
