/*
 * Forks two child processes and steers them through pipes made beforehand. A child reports its
 * load on the shared loaded_ pipe, blocks on its own go_ pipe, saves, then leaves its notes in its
 * said_ pipe and exits. The parent must call Start, then LetGo, then Wait, which reaps the child
 * and collects the notes.
 */
#include "tests/records/linux/saving_copies.h"

#include <algorithm>
#include <csignal>
#include <utility>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "records/file_notes.h"
#include "records/hiscore.h"

SavingCopies::SavingCopies(SetUp setUp, Save save) : setUp_(std::move(setUp)), save_(std::move(save)) {}

SavingCopies::~SavingCopies() {
    for (pid_t& copy : copies_) {
        // Wait sets a reaped copy to -1, and kill(-1, ...) would signal every process the user may
        // signal, so such entries are passed over.
        if (copy <= 0) continue;
        kill(copy, SIGKILL);
        waitpid(copy, nullptr, 0);
    }
    for (int fd : {loaded_[0], loaded_[1], go_[0][0], go_[0][1], go_[1][0], go_[1][1], said_[0][0],
                   said_[0][1], said_[1][0], said_[1][1]}) {
        if (fd >= 0) close(fd);
    }
}

std::string SavingCopies::Start() {
    if (pipe(loaded_) != 0 || pipe(go_[0]) != 0 || pipe(go_[1]) != 0 || pipe(said_[0]) != 0 ||
        pipe(said_[1]) != 0) {
        return "cannot make the pipes";
    }
    for (int copy = 0; copy < 2; ++copy) {
        copies_[copy] = fork();
        if (copies_[copy] < 0) return "cannot start a copy";
        if (copies_[copy] == 0) {
            alarm(10);  // a copy left waiting ends
            if (setUp_ && !setUp_(copy)) _exit(2);
            LoadHiScore();
            char byte = HiScore == 10 ? 'y' : 'n';
            if (write(loaded_[1], &byte, 1) != 1 || read(go_[copy][0], &byte, 1) != 1) _exit(2);
            // Static, because a lambda without captures can still reach it.
            static std::string noted;
            SetFileNoteSink([](const char* line) { noted += std::string(line) + "\n"; });
            int best = 11 + copy;
            int status = 0;
            if (save_) {
                status = save_(copy, best);
            } else {
                SaveHiScore(best);
            }
            // Wait reads only after the copy has ended, so a write that filled the pipe would
            // leave both waiting.
            noted.resize(std::min<std::size_t>(noted.size(), 4096));  // within the pipe's buffer
            if (write(said_[copy][1], noted.data(), noted.size()) != static_cast<ssize_t>(noted.size()))
                status = 2;
            _exit(status);
        }
    }
    // Both copies write to one pipe, so the answers come in either order.
    char seen[2] = {};
    if (read(loaded_[0], seen, 1) != 1 || read(loaded_[0], seen + 1, 1) != 1)
        return "a copy ended before loading";
    if (seen[0] != 'y' || seen[1] != 'y') return "expected both copies to load 10";
    return "";
}

void SavingCopies::LetGo(int copy) {
    if (write(go_[copy][1], "g", 1) != 1) kill(copies_[copy], SIGKILL);
}

void SavingCopies::LetBothGo() {
    LetGo(0);
    LetGo(1);
}

int SavingCopies::Wait(int copy) {
    // Returned as it is when the copy never started or was already waited for.
    int status = -1;
    if (copies_[copy] <= 0 || waitpid(copies_[copy], &status, 0) != copies_[copy]) return status;
    copies_[copy] = -1;
    close(said_[copy][1]);
    said_[copy][1] = -1;
    // All the copy wrote is in the pipe now; the other copy may still hold
    // its writing end, so the pipe is read without waiting for its end.
    fcntl(said_[copy][0], F_SETFL, O_NONBLOCK);
    char buffer[4096];
    ssize_t got;
    while ((got = read(said_[copy][0], buffer, sizeof buffer)) > 0) notes_[copy].append(buffer, got);
    return status;
}
