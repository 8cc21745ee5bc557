// Two copies of the game saving over one HiScore.dat that holds 10, as
// forked processes: each loads the file, says whether it read 10, waits to be
// let go, and saves 11 (copy 0) or 12 (copy 1). The test decides when each
// is let go, so the copies save in turn or at the same moment.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

class SavingCopies {
public:
    // Runs in a copy before it loads the file (to become another user, say);
    // false ends the copy with status 2.
    using SetUp = std::function<bool(int copy)>;
    // The copy's save of `best`; its return is the copy's exit status.
    // Without one, the copy calls SaveHiScore(best) and exits 0.
    using Save = std::function<int(int copy, int best)>;

    explicit SavingCopies(SetUp setUp = nullptr, Save save = nullptr);
    // Kills and reaps a copy still running, and closes the pipes.
    ~SavingCopies();
    SavingCopies(const SavingCopies&) = delete;
    SavingCopies& operator=(const SavingCopies&) = delete;

    // Starts both copies and waits until each has loaded the file. "" when
    // both read 10; otherwise what went wrong.
    std::string Start();
    void LetGo(int copy);
    void LetBothGo();
    // Waits for the copy to end; its wait status.
    int Wait(int copy);
    // What the copy's save noted (records/file_notes.h), once it has ended.
    const std::string& Notes(int copy) const { return notes_[copy]; }

private:
    SetUp setUp_;
    Save save_;
    pid_t copies_[2] = {-1, -1};
    int loaded_[2] = {-1, -1};
    int go_[2][2] = {{-1, -1}, {-1, -1}};
    int said_[2][2] = {{-1, -1}, {-1, -1}};
    std::string notes_[2];
};
