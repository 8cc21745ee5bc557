// Linked into test programs that start the kit in their own process: the
// program moves into a network namespace of its own before main, so the
// kit's single-instance lock (an abstract socket, which lives in the network
// namespace) never meets a copy of the game or of another test run elsewhere
// on this machine. Copies forked from the program share its namespace and so
// still meet each other. Root gets a bare network namespace; any other user
// a user namespace that maps only itself, with the same ids as outside.
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace {

bool WriteTo(const char* path, const char* text) {
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool done = write(fd, text, strlen(text)) == static_cast<ssize_t>(strlen(text));
    close(fd);
    return done;
}

__attribute__((constructor)) void EnterPrivateNetwork() {
    if (unshare(CLONE_NEWNET) == 0) return;
    unsigned uid = getuid(), gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) {
        char map[64];
        std::snprintf(map, sizeof map, "%u %u 1\n", uid, uid);
        bool mapped = WriteTo("/proc/self/uid_map", map) && WriteTo("/proc/self/setgroups", "deny");
        std::snprintf(map, sizeof map, "%u %u 1\n", gid, gid);
        if (mapped && WriteTo("/proc/self/gid_map", map)) return;
    }
    std::fprintf(stderr,
                 "warning: no private network namespace (%s): a copy of the game running elsewhere "
                 "may refuse this test's kit\n",
                 std::strerror(errno));
}

}  // namespace
