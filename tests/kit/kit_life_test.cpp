// Start, leaving, and the lock that keeps a second copy from starting.
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/sdl/linux/instance_lock_name.h"
#include "platform/sdl/seams/instance_lock.h"
#include "tests/kit/kit_fixture.h"

namespace kit_test {
namespace {

// A file that cannot be opened gives an empty string, so a search in it fails and the expectation
// reports it.
std::string ReadFile(const char* name) {
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct LeaveCase {
    const char* name;
    std::function<void()> push;
    int result;  // of every later PumpMessages
};

TEST(KitLife, PumpMessagesLeavesOnlyOnClose) {
    const LeaveCase cases[] = {
        {"quit request", [] { PushQuit(); }, -1},
        {"close box", [] { PushWindowEvent(SDL_WINDOWEVENT_CLOSE); }, -1},
        {"Alt+F4", [] { PushKey(SDL_SCANCODE_F4, true, 0, KMOD_LALT); }, -1},
        {"Escape", [] { PushKey(SDL_SCANCODE_ESCAPE, true); }, 0},
        {"F4 alone", [] { PushKey(SDL_SCANCODE_F4, true); }, 0},
    };
    for (const LeaveCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Made anew for each row, so a log left by an earlier row cannot satisfy the check at the
        // end.
        ScratchDir scratch;
        UseDummyVideo();
        ASSERT_EQ(InitKit(), 0);
        // A pump before the push must give 0, so that a later -1 comes from the row's event and
        // not from the start.
        ASSERT_EQ(PumpNextTick(), 0);
        row.push();
        // The event is pushed once but pumped for three times: the request to leave must stay in
        // force after its event is used up.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(PumpNextTick(), row.result) << "pump " << i << ": expected " << row.result;
        }
        EndKit();
        EXPECT_NE(ReadFile("Log.txt").find("video driver dummy"), std::string::npos)
            << "expected the log to name the video driver, got:\n"
            << ReadFile("Log.txt");
    }
}

TEST(KitLife, SecondCopyIsRefusedAndKeepsTheFirstCopysLog) {
    ScratchDir scratch;
    UseDummyVideo();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // Forked before InitKit, so the child inherits neither a lock nor a started kit; the pipe then
    // holds it back until the first copy runs.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The second copy: starts once the first one runs.
        char byte;
        if (read(ready[0], &byte, 1) != 1) _exit(2);
        // _exit skips destructors, so the child's copy of scratch is not destroyed under the first
        // copy. Exit code 0 means refused, 1 any other result, 2 a failed pipe read.
        _exit(InitKit() == -1 ? 0 : 1);
    }
    ASSERT_EQ(InitKit(), 0);
    ASSERT_EQ(write(ready[1], "go", 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "expected InitKit to give -1 in a second copy, child status " << status;
    EXPECT_EQ(PumpNextTick(), 0) << "expected the first copy to go on";
    // Read while the first copy still runs: its own line must have survived the second start, and
    // the refusal must stand beside it.
    std::string log = ReadFile("Log.txt");
    EXPECT_NE(log.find("kit started"), std::string::npos) << "expected the first copy's log kept, got:\n"
                                                          << log;
    EXPECT_NE(log.find("another copy"), std::string::npos) << "expected the refusal noted, got:\n" << log;
    EndKit();

    char why[128];
    // The same title as UseDummyVideo sets, so this asks for the lock that EndKit should have
    // given up.
    EXPECT_EQ(TakeInstanceLock("kit test", why, sizeof why), LockResult::Taken)
        << "expected the lock free after EndKit";
    FreeInstanceLock();
    close(ready[0]);
    close(ready[1]);
}

// Another user binds the lock's name first (anyone may bind any abstract
// name): the game still starts, on the next name, and a second copy of the
// same user is still refused.
TEST(KitLife, AnotherUsersSocketAtTheLocksNameDoesNotStopTheStart) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to bind the name as another user";
    ScratchDir scratch;
    UseDummyVideo();
    // The squatter reports through bound that its socket is ready; hold keeps it alive until the
    // test closes the write end.
    int bound[2], hold[2];
    ASSERT_EQ(pipe(bound), 0);
    ASSERT_EQ(pipe(hold), 0);
    pid_t squatter = fork();
    ASSERT_GE(squatter, 0);
    if (squatter == 0) {
        // Holds the first name as nobody until the test closes `hold`.
        close(hold[1]);
        char name[108];
        InstanceLockName("kit test", 0, 0, name, sizeof name);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path[0] stays zero, which marks an abstract address; the name follows from index 1.
        memcpy(address.sun_path + 1, name, strlen(name));
        // Counts the name without a terminator, since every byte within the length is part of an
        // abstract name. Here "mashmeter-0-kit%20test" has 22 characters, giving 2 + 1 + 22 = 25.
        socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + strlen(name));
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        // The user changes before listen, because Linux records the listener's credentials for its
        // peers at that call. The chain stops at the first failure, so the byte is written only
        // once the socket is listening.
        if (setuid(65534) != 0 || fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(fd, 1) != 0 || write(bound[1], "x", 1) != 1) {
            _exit(1);
        }
        char byte;
        while (read(hold[0], &byte, 1) > 0) {
        }
        _exit(0);
    }
    close(hold[0]);
    // Leaves the squatter with the only write end, so if it exits early the read below returns 0
    // instead of blocking.
    close(bound[1]);
    char byte = 0;
    ASSERT_EQ(read(bound[0], &byte, 1), 1) << "expected the other user's socket bound";

    EXPECT_EQ(InitKit(), 0) << "expected the kit to start past another user's socket";
    pid_t second = fork();
    if (second == 0) _exit(InitKit() == -1 ? 0 : 1);
    int status = 0;
    waitpid(second, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "expected a second copy of the same user refused, child status " << status;
    EndKit();
    std::string log = ReadFile("Log.txt");
    EXPECT_NE(log.find("held by other users"), std::string::npos) << "expected the log to say so, got:\n"
                                                                  << log;

    // Must come before the wait for the squatter: the second copy has already exited, so this
    // closes the last write end and ends the squatter's read loop.
    close(hold[1]);
    close(bound[0]);
    waitpid(squatter, nullptr, 0);
}

// The attempt number is appended only when it is not 0, and bytes such as a space, a slash or 0xE3
// become a percent sign and two hex digits.
TEST(KitLife, LockNames) {
    const struct {
        const char* title;
        unsigned uid;
        int attempt;
        std::string name;
    } cases[] = {
        {"mashmeter.exe", 1000, 0, "mashmeter-1000-mashmeter.exe"},
        {"mashmeter.exe", 0, 2, "mashmeter-0-mashmeter.exe-2"},
        {"", 7, 0, "mashmeter-7-"},
        {"a b/\xe3", 7, 0, "mashmeter-7-a%20b%2F%E3"},
    };
    for (const auto& row : cases) {
        char name[108];
        InstanceLockName(row.title, row.uid, row.attempt, name, sizeof name);
        EXPECT_EQ(std::string(name), row.name) << "title \"" << row.title << "\" of user " << row.uid;
    }
    // Two long titles that differ only at their ends get different names, and
    // every name fits an abstract socket address.
    std::string longTitle(255, '/');
    // Both titles share their first 254 characters, so a name that was merely cut short would be
    // the same for both.
    std::string otherTitle = longTitle.substr(0, 254) + "x";
    char name[108], other[108];
    // The largest 32-bit user id, ten digits long, and a nonzero attempt leave the least room for
    // the title.
    InstanceLockName(longTitle.c_str(), 4294967295u, 7, name, sizeof name);
    InstanceLockName(otherTitle.c_str(), 4294967295u, 7, other, sizeof other);
    // An abstract name has 107 bytes of the 108-byte sun_path after the leading zero; this asks
    // for at most 106.
    EXPECT_LT(strlen(name), 107u) << "expected a name that fits an abstract address, got " << name;
    EXPECT_NE(std::string(name), std::string(other)) << "expected long titles told apart by their hash";
}

}  // namespace
}  // namespace kit_test
