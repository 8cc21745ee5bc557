// Waiting until another thread of this process sleeps in a blocking call:
// a test that must hand something to a function while that function waits
// (not before it begins, not after) waits for this instead of a fixed time.
#pragma once

#ifdef _WIN32
#include <chrono>
#include <thread>
#else
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#endif

namespace test_support {

#ifdef _WIN32

// Windows tells no other thread's state: the thread is given time to reach
// its wait.
using ThreadId = int;
inline ThreadId CurrentThreadId() { return 0; }
inline bool WaitUntilThreadSleeps(ThreadId) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return true;
}

#else

using ThreadId = pid_t;
inline ThreadId CurrentThreadId() { return pid_t(syscall(SYS_gettid)); }

// Waits until the thread is in an interruptible sleep (state S in
// /proc/self/task/<id>/stat), looking every 100 microseconds, for at most
// 30 seconds; false if it never slept.
inline bool WaitUntilThreadSleeps(ThreadId thread) {
    std::string path = "/proc/self/task/" + std::to_string(thread) + "/stat";
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < give_up) {
        char stat[512] = {};
        if (FILE* file = std::fopen(path.c_str(), "r")) {
            size_t length = std::fread(stat, 1, sizeof stat - 1, file);
            std::fclose(file);
            stat[length] = '\0';
            // "id (name) S ...": the state follows the name's closing parenthesis.
            const char* state = std::strrchr(stat, ')');
            if (state != nullptr && state[1] == ' ' && state[2] == 'S') return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return false;
}

#endif

}  // namespace test_support
