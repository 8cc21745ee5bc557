// Feeds arbitrary bytes to the hi-score loader as "HiScore.dat", in a scratch
// folder of the fuzzer's own. The first byte picks what stands at the name (a
// regular file with the rest of the bytes, a FIFO, a directory, a link to a
// file); the loader must never wait or crash, must read a regular file's
// first bytes as the little-endian best (5 for anything else). When the first
// byte also asks for it (one input in four, as a save waits for the disk), a
// save must then leave exactly four bytes that load as the new best, no
// temporary file, and replace nothing but a regular file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "records/hiscore.h"

namespace {

bool WriteFile(const char* name, const uint8_t* data, std::size_t size) {
    int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    bool written = write(fd, data, size) == static_cast<ssize_t>(size);
    close(fd);
    return written;
}

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

char folder[] = "/tmp/hiscore-fuzz-XXXXXX";

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The fuzzer reads its corpus folders after this: give them as absolute paths.
    Check(mkdtemp(folder) != nullptr && chdir(folder) == 0);
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        std::filesystem::remove_all(entry, ignored);
    int kind = size > 0 ? data[0] % 4 : 0;
    const uint8_t* bytes = size > 0 ? data + 1 : data;
    std::size_t count = size > 0 ? size - 1 : 0;
    switch (kind) {
        case 0:
            Check(WriteFile("HiScore.dat", bytes, count));
            break;
        case 1:
            Check(mkfifo("HiScore.dat", 0644) == 0);
            break;
        case 2:
            Check(mkdir("HiScore.dat", 0755) == 0);
            break;
        case 3:
            Check(WriteFile("best.dat", bytes, count) && symlink("best.dat", "HiScore.dat") == 0);
            break;
    }

    HiScore = 0;
    LoadHiScore();
    int32_t want = 5;
    if (kind == 0 || kind == 3) {
        uint32_t value = 0;
        for (std::size_t i = 0; i < count && i < 4; ++i) value |= uint32_t(bytes[i]) << (8 * i);
        want = static_cast<int32_t>(value);
    }
    Check(HiScore == want);
    bool save = size > 0 && (data[0] & 0x30) == 0x30;
    if (!save || HiScore == INT32_MAX) return 0;

    int32_t next = HiScore + 1;
    Check(SaveHiScore(next));
    struct stat status {};
    const char* target = kind == 3 ? "best.dat" : "HiScore.dat";
    if (kind == 0 || kind == 3) {
        Check(stat(target, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 4);
        LoadHiScore();
        Check(HiScore == next);
    } else {
        // Nothing but a regular file is ever replaced.
        Check(lstat("HiScore.dat", &status) == 0 &&
              (kind == 1 ? S_ISFIFO(status.st_mode) : S_ISDIR(status.st_mode)));
    }
    // No temporary file left.
    int names = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++names;
    Check(names == (kind == 3 ? 2 : 1));
    return 0;
}
