// The single-instance lock on Windows: a mutex named from the window title in
// the session's own namespace, which the system frees when the holder dies.
#include "platform/sdl/seams/instance_lock.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr size_t kMaxEncodedTitle = 180;
HANDLE lockHandle = nullptr;

// Kernel object names take no backslash after the namespace: the title as
// the lock's name on every system has safe bytes only.
std::wstring MutexNameOf(const char* title) {
    char encoded[kMaxEncodedTitle + 24];
    EncodeLockTitle(title, kMaxEncodedTitle, encoded, sizeof encoded);
    std::wstring name = L"Local\\mashmeter-instance-";
    for (const char* p = encoded; *p != '\0'; ++p) name += wchar_t(*p);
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

// A refused copy only looks at the named object, and leaves nothing for the
// running copy to answer.
void AnswerRefusedCopies() {}
