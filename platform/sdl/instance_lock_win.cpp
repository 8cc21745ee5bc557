// The single-instance lock on Windows: a mutex named from the window title in
// the session's own namespace, which the system frees when the holder dies.
#include "platform/sdl/instance_lock.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr size_t kMaxEncodedTitle = 180;
HANDLE lockHandle = nullptr;

bool SafeByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

uint64_t Fnv1a(const char* text) {
    uint64_t hash = 1469598103934665603u;
    for (; *text != '\0'; ++text) hash = (hash ^ uint8_t(*text)) * 1099511628211u;
    return hash;
}

// Kernel object names take no backslash after the namespace: safe bytes are
// kept, every other byte is written as %XX, and a long title ends in a hash.
std::wstring MutexNameOf(const char* title) {
    std::wstring name = L"Local\\mashmeter-instance-";
    const char* p = title;
    for (size_t used = 0; *p != '\0' && used + 3 <= kMaxEncodedTitle; ++p) {
        unsigned char c = uint8_t(*p);
        wchar_t encoded[4];
        if (SafeByte(c)) {
            encoded[0] = wchar_t(c);
            encoded[1] = L'\0';
        } else {
            swprintf(encoded, 4, L"%%%02X", c);
        }
        name += encoded;
        used += wcslen(encoded);
    }
    if (*p != '\0') {
        wchar_t hash[24];
        swprintf(hash, 24, L"~%016llx", static_cast<unsigned long long>(Fnv1a(title)));
        name += hash;
    }
    return name;
}

}  // namespace

LockResult TakeInstanceLock(const char* title, char* why, size_t whySize) {
    FreeInstanceLock();
    std::wstring name = MutexNameOf(title);
    HANDLE handle = CreateMutexW(nullptr, FALSE, name.c_str());
    DWORD error = GetLastError();
    if (handle != nullptr && error == ERROR_ALREADY_EXISTS) {
        CloseHandle(handle);
        return LockResult::HeldElsewhere;
    }
    if (handle == nullptr) {
        // Another account's object of that name cannot be opened: still a copy.
        if (error == ERROR_ACCESS_DENIED) return LockResult::HeldElsewhere;
        snprintf(why, whySize, "cannot create the instance mutex (error %lu)",
                 static_cast<unsigned long>(error));
        return LockResult::Failed;
    }
    lockHandle = handle;
    return LockResult::Taken;
}

void FreeInstanceLock() {
    if (lockHandle != nullptr) CloseHandle(lockHandle);
    lockHandle = nullptr;
}
