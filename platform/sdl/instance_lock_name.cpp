// The window title as it appears in the lock's name on every system.
#include "platform/sdl/seams/instance_lock.h"

#include <cstdint>
#include <cstdio>

namespace {

// Turns a title into a bounded name of safe bytes and %XX escapes; a title that does not fit is
// cut and gets a hash of the whole, to tell apart long titles with the same beginning.
bool SafeByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

uint64_t Fnv1a(const char* text) {
    uint64_t hash = 1469598103934665603u;
    for (; *text != '\0'; ++text) hash = (hash ^ uint8_t(*text)) * 1099511628211u;
    return hash;
}

}  // namespace

void EncodeLockTitle(const char* title, size_t maxEncoded, char* out, size_t outSize) {
    size_t used = 0;
    const char* p = title;
    // Leaves room for a full escape, as a space becomes the three characters %20, plus the
    // terminator.
    for (; *p != '\0' && used + 3 <= maxEncoded && used + 4 <= outSize; ++p) {
        unsigned char c = uint8_t(*p);
        if (SafeByte(c)) {
            out[used++] = char(c);
        } else {
            used += size_t(snprintf(out + used, 4, "%%%02X", c));
        }
    }
    out[used] = '\0';
    // The suffix takes 18 bytes with its terminator; snprintf cuts it to the room left.
    if (*p != '\0') snprintf(out + used, outSize - used, "~%016llx", (unsigned long long)Fnv1a(title));
}
