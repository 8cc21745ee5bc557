#include "records/hiscore.h"

#include "records/file_notes.h"
#include "records/hiscore_file.h"

int32_t HiScore = 0;

namespace {

constexpr int32_t kScoreWithoutFile = 5;

// A short file fills only the low-order bytes it has; the others stay 0.
int32_t ValueOf(const unsigned char bytes[4], int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    }
    return static_cast<int32_t>(value);
}

// The score being saved, for the rule below.
int32_t savingScore = 0;

// Another copy of the game may have saved a higher best since this one read
// the file: the file is replaced only when what it holds now is lower, or
// when it cannot be read at all (as an open for writing would replace it).
bool BeatsTheFile(const unsigned char current[4], int count) {
    return count < 0 || ValueOf(current, count) < savingScore;
}

}  // namespace

void LoadHiScore() {
    unsigned char bytes[4] = {};
    int count = ReadHiScoreFile(bytes);
    HiScore = count < 0 ? kScoreWithoutFile : ValueOf(bytes, count);
}

bool SaveHiScore(int32_t score) {
    if (HiScore >= score) {
        return false;  // an equal score leaves the file untouched
    }
    // The new best holds in memory whatever becomes of the file.
    HiScore = score;
    auto value = static_cast<uint32_t>(score);
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16),
                                    static_cast<unsigned char>(value >> 24)};
    // A file that cannot be written keeps its bytes; one that holds a higher
    // best saved by another copy keeps it too.
    savingScore = score;
    if (ReplaceHiScoreFileUnderLock(bytes, BeatsTheFile) == 0)
        NoteFile("HiScore.dat: kept: another copy has saved a best at least as high");
    return true;
}
