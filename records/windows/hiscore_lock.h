// The lock that keeps the saves of copies of the game that share one
// "HiScore.dat" apart, on Windows: a named mutex, one per folder, held for
// the guard's life.
//
// Not a byte-range lock on the hi-score file: a save replaces that file, so
// a copy that waited on the old file would wake up holding a lock on a file
// no longer under the name, and Windows refuses to replace a file that
// another copy holds open. The folder is identified by its volume and file
// index, which stay while the folder is renamed or reached by another path.
#pragma once

#include <windows.h>

#include <string>

class HiScoreLock {
public:
    HiScoreLock();
    ~HiScoreLock();
    HiScoreLock(const HiScoreLock&) = delete;
    HiScoreLock& operator=(const HiScoreLock&) = delete;

    bool Held() const { return held_; }
    // Why the lock is not held.
    const std::string& Failure() const { return failure_; }

private:
    HANDLE mutex_ = nullptr;
    bool held_ = false;
    std::string failure_;
};
