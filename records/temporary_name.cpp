/*
 * Builds and recognises temporary names from the same prefix, mark and length, so a name made here
 * for a file passes the check for that file.
 */
#include "records/temporary_name.h"

namespace {

constexpr char kPrefix = '.';
constexpr char kMark[] = ".tmp";
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kAlphabetSize = sizeof kAlphabet - 1;

bool IsLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string TemporaryNameFor(const std::string& fileName, const unsigned char (&random)[kTemporaryRandomLength]) {
    std::string name(1, kPrefix);
    name += fileName;
    name += '.';
    // The remainder picks the character: byte 65 gives 65 % 62 = 3, the letter D.
    for (unsigned char byte : random) name += kAlphabet[byte % kAlphabetSize];
    name += kMark;
    return name;
}

bool IsTemporaryNameFor(const std::string& fileName, const std::string& name) {
    const std::string head = std::string(1, kPrefix) + fileName + ".";
    const std::string tail = kMark;
    // With the length settled first, the positions below stay inside the name. For "HiScore.dat"
    // it is 13 + 8 + 4 = 25.
    if (name.size() != head.size() + kTemporaryRandomLength + tail.size()) return false;
    if (name.compare(0, head.size(), head) != 0) return false;
    if (name.compare(name.size() - tail.size(), tail.size(), tail) != 0) return false;
    for (int i = 0; i < kTemporaryRandomLength; ++i) {
        if (!IsLetterOrDigit(name[head.size() + i])) return false;
    }
    return true;
}
