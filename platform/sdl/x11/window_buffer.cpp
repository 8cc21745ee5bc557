// The window's pixels on X11 go through a shared-memory segment that SDL
// creates with mode 0777: any local user could attach it and read the game's
// screen. SDL has no setting for that mode, so the program's own shmget
// stands in for the C library's (the dynamic linker binds SDL's call to the
// program's definition first) and keeps only the owner's read and write
// (0600). The X server still attaches the segment: it runs as root or as
// the same user. The present itself is SDL's, unchanged.
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

extern "C" int shmget(key_t key, size_t size, int flags) noexcept {
    return int(syscall(SYS_shmget, key, size, (flags & ~0777) | (flags & 0600)));
}
