// The best score over hiscore_file.h: the same rules as hiscore.cpp, whose
// file handling is POSIX's own.
#include "records/hiscore.h"
#include "records/hiscore_file.h"

int32_t HiScore = 0;

namespace {

constexpr int32_t kScoreWithoutFile = 5;

}  // namespace

void LoadHiScore() {
    unsigned char bytes[4] = {};
    int count = ReadHiScoreFile(bytes);
    if (count < 0) {
        HiScore = kScoreWithoutFile;
        return;
    }
    // A short file fills only the low-order bytes it has; the others stay 0.
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    HiScore = static_cast<int32_t>(value);
}

bool SaveHiScore(int32_t score) {
    if (HiScore >= score) return false;  // an equal score leaves the file untouched
    // The new best holds in memory whatever becomes of the file.
    HiScore = score;
    auto value = static_cast<uint32_t>(score);
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16),
                                    static_cast<unsigned char>(value >> 24)};
    ReplaceHiScoreFile(bytes);  // a file that cannot be written is silently kept
    return true;
}
