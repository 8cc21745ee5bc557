// Who holds an abstract socket name, as the kernel reports it. Linux only.
#pragma once

#include <cstddef>
#include <sys/types.h>

// The user that made the socket bound to the abstract name `name` (its
// `length` bytes, without the leading zero byte), whether it listens or not
// and however full its queue is: read from the kernel's socket table
// (sock_diag), not from the socket's holder. true with *uid set; false when
// no socket holds the name or the table cannot be read.
bool AbstractSocketOwner(const char* name, size_t length, uid_t* uid);
