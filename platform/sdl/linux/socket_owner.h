// Who holds an abstract socket name, as the kernel reports it. Linux only.
#pragma once

#include <cstddef>
#include <sys/types.h>

struct SocketOwner {
    uid_t uid = 0;
    bool listening = false;  // else bound without listening yet
};

// The user that made the socket bound to the abstract name `name` (its
// `length` bytes, without the leading zero byte), whether it listens or not
// and however full its queue is: read from the kernel's socket table
// (sock_diag), not from the socket's holder. true with *owner set; false
// when no socket holds the name or the table cannot be read.
bool AbstractSocketOwner(const char* name, size_t length, SocketOwner* owner);
