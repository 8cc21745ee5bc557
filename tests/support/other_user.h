// A child process that stands for another user: it takes the uid of nobody,
// sets something up as that user (sockets, connections), reports one number
// to the test and keeps what it set up until the test lets it go. Needs root.
#pragma once

#include <sys/types.h>

#include <functional>

namespace test_support {

struct OtherUser {
    pid_t pid = -1;
    int report = -1;  // read end: the number the set-up gave
    int hold = -1;    // write end: closing it lets the child go
};

// Forks the child. It raises its open-file limit to openFiles first (when
// not 0), then becomes nobody and runs setUp; a negative result means the
// set-up failed, and the child leaves without reporting.
OtherUser StartOtherUser(const std::function<int()>& setUp, unsigned openFiles = 0);

// Waits for the child's number; false when it left without one. whileWaiting,
// when given, runs between looks (the running game pumps meanwhile).
bool ReadOtherUsersReport(const OtherUser& other, int& number,
                          const std::function<void()>& whileWaiting = {});

// Lets the child go and waits for it to leave.
void StopOtherUser(OtherUser& other);

}  // namespace test_support
