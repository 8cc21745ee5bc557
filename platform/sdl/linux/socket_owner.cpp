// The owners of the sockets that carry an abstract name, from the kernel's
// table of Unix sockets (NETLINK_SOCK_DIAG), which any user may read for its
// own network namespace. Sockets in every state count: a name can be held by
// a socket that was bound and then connected, not only by a listener.
#include "platform/sdl/linux/socket_owner.h"

#include <cstdint>
#include <cstring>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The socket states of a listener and of a socket bound without listening.
constexpr int kListening = 10;  // TCP_LISTEN
constexpr int kBoundOnly = 7;   // TCP_CLOSE

bool AskForTable(int fd) {
    struct {
        nlmsghdr header;
        unix_diag_req request;
    } message{};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    message.request.sdiag_family = AF_UNIX;
    message.request.udiag_states = ~0u;  // every state
    message.request.udiag_show = UDIAG_SHOW_NAME | UDIAG_SHOW_UID;
    return send(fd, &message, sizeof message, 0) == ssize_t(sizeof message);
}

// Adds one entry of the table to *holders when it carries the name.
void Count(const nlmsghdr* header, const char* name, size_t length, uid_t self, NameHolders* holders) {
    const auto* entry = static_cast<const unix_diag_msg*>(NLMSG_DATA(header));
    int left = int(header->nlmsg_len) - int(NLMSG_LENGTH(sizeof *entry));
    bool named = false, owned = false;
    uid_t owner = 0;
    for (auto* attribute = reinterpret_cast<const rtattr*>(entry + 1); RTA_OK(attribute, left);
         attribute = RTA_NEXT(attribute, left)) {
        const auto* data = static_cast<const char*>(RTA_DATA(attribute));
        size_t size = RTA_PAYLOAD(attribute);
        if (attribute->rta_type == UNIX_DIAG_NAME) {
            named = size == length + 1 && data[0] == '\0' && memcmp(data + 1, name, length) == 0;
        } else if (attribute->rta_type == UNIX_DIAG_UID && size >= sizeof(uint32_t)) {
            uint32_t value;
            memcpy(&value, data, sizeof value);
            owner = uid_t(value);
            owned = true;
        }
    }
    if (!named || !owned) return;
    if (owner != self) {
        holders->otherUser = true;
    } else if (entry->udiag_state == kListening) {
        holders->thisUserListens = true;
    } else if (entry->udiag_state == kBoundOnly) {
        holders->thisUserBoundOnly = true;
    }
}

}  // namespace

bool AbstractNameHolders(const char* name, size_t length, uid_t self, NameHolders* holders) {
    int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0) return false;
    bool read = false, done = !AskForTable(fd);
    alignas(nlmsghdr) char buffer[16384];
    while (!done) {
        ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        int left = int(got);
        for (auto* header = reinterpret_cast<const nlmsghdr*>(buffer); NLMSG_OK(header, left);
             header = NLMSG_NEXT(header, left)) {
            if (header->nlmsg_type == NLMSG_DONE || header->nlmsg_type == NLMSG_ERROR) {
                read = header->nlmsg_type == NLMSG_DONE;
                done = true;
                break;
            }
            if (header->nlmsg_type == SOCK_DIAG_BY_FAMILY) Count(header, name, length, self, holders);
        }
    }
    close(fd);
    return read;
}
