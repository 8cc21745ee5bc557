#include "records/windows/hiscore_lock.h"

#include <cwchar>

#include "records/windows/win32_file.h"

namespace {

// Long enough for another copy's save, retries included.
constexpr DWORD kWaitMs = 5000;

// The mutex's name for the working folder; empty when the folder cannot be
// identified. Local to the logon session: the game is installed per user.
std::wstring MutexNameOfFolder(DWORD* error) {
    HANDLE folder = CreateFileW(L".", FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
        return std::wstring();
    }
    BY_HANDLE_FILE_INFORMATION info{};
    bool known = GetFileInformationByHandle(folder, &info);
    *error = known ? 0 : GetLastError();
    CloseHandle(folder);
    if (!known) return std::wstring();
    wchar_t name[96];
    swprintf(name, sizeof name / sizeof name[0], L"Local\\mashmeter.HiScore.dat.%08lX.%08lX%08lX",
             info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
    return name;
}

}  // namespace

HiScoreLock::HiScoreLock() {
    DWORD error = 0;
    std::wstring name = MutexNameOfFolder(&error);
    if (name.empty()) {
        failure_ = "the folder cannot be identified for the lock: " + Win32ErrorText(error);
        return;
    }
    mutex_ = CreateMutexW(nullptr, FALSE, name.c_str());
    if (mutex_ == nullptr) {
        failure_ = "cannot make the lock: " + Win32ErrorText(GetLastError());
        return;
    }
    // An abandoned lock belonged to a copy that ended mid-save: the file then
    // holds its old or its new bytes, and the temporary file is swept.
    DWORD waited = WaitForSingleObject(mutex_, kWaitMs);
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    if (!held_) failure_ = "another copy of the game held the lock for too long";
}

HiScoreLock::~HiScoreLock() {
    if (held_) ReleaseMutex(mutex_);
    if (mutex_ != nullptr) CloseHandle(mutex_);
}
