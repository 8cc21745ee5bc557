/*
 * Joins the test to a forked child by two pipes: report carries one int up, while hold carries no
 * data and keeps the child waiting until the parent closes its end. Call StartOtherUser, then
 * ReadOtherUsersReport, then StopOtherUser, which also reaps the child. A failed pipe or fork
 * gives a default OtherUser, whose pid of -1 makes the other two return at once.
 */
#include "tests/support/other_user.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

OtherUser StartOtherUser(const std::function<int()>& setUp, unsigned openFiles) {
    int report[2], hold[2];
    if (pipe(report) != 0) return {};
    if (pipe(hold) != 0) {
        close(report[0]);
        close(report[1]);
        return {};
    }
    pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        // If the child kept this write end, its own read on hold would never see the end.
        close(hold[1]);
        // Before setuid, since raising the hard limit needs root.
        if (openFiles != 0) {
            rlimit files{openFiles, openFiles};
            if (setrlimit(RLIMIT_NOFILE, &files) != 0) _exit(1);
        }
        if (setuid(kNobody) != 0) _exit(1);
        int number = setUp();
        if (number < 0 || write(report[1], &number, sizeof number) != sizeof number) _exit(1);
        char byte;
        while (read(hold[0], &byte, 1) > 0) {
        }
        _exit(0);
    }
    // With this copy closed, a child that leaves without a number shows up as a read of 0 bytes.
    close(report[1]);
    close(hold[0]);
    if (child < 0) {
        close(report[0]);
        close(hold[1]);
        return {};
    }
    return {child, report[0], hold[1]};
}

bool ReadOtherUsersReport(const OtherUser& other, int& number, const std::function<void()>& whileWaiting) {
    if (other.pid < 0) return false;
    if (whileWaiting) fcntl(other.report, F_SETFL, O_NONBLOCK);
    for (;;) {
        ssize_t got = read(other.report, &number, sizeof number);
        if (got == sizeof number) return true;
        if (got == 0 || !whileWaiting) return false;  // left without a number
        // Reached when the non-blocking read found nothing yet.
        whileWaiting();
    }
}

void StopOtherUser(OtherUser& other) {
    if (other.pid < 0) return;
    // Must come before waitpid, or both sides would wait for each other.
    close(other.hold);
    close(other.report);
    waitpid(other.pid, nullptr, 0);
    other = {};
}

}  // namespace test_support
