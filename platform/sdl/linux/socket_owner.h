// Who holds an abstract socket name, as the kernel reports it. Linux only.
#pragma once

#include <cstddef>
#include <sys/types.h>

// The sockets that carry an abstract name, by owner and state. Besides the
// socket bound to the name, the connections to a listener carry its name.
struct NameHolders {
    bool thisUserListens = false;
    bool thisUserBoundOnly = false;  // bound, not listening (yet)
    bool otherUser = false;          // a socket of another user's, in any state
};

// The sockets that carry the abstract name `name` (its `length` bytes,
// without the leading zero byte), whatever their state (listening, bound,
// connected) and however full a listener's queue is, with `self` as this
// user: read from the kernel's socket table (sock_diag), which gives each
// socket's owner, not from the socket's holder. false when the table cannot
// be read.
bool AbstractNameHolders(const char* name, size_t length, uid_t self, NameHolders* holders);
