/*
 * Resolves a chain of symbolic links by hand, one lstat and one readlink per step, rewriting the
 * caller's path until it names something that is not a link. Each link's owner is checked before
 * its target is read.
 */
#include "records/linux/player_links.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "records/file_notes.h"

namespace {

constexpr int kMaxLinks = 8;

}  // namespace

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int FollowPlayersLinks(std::string* path, struct stat* status, const char* refusal) {
    for (int links = 0;; ++links) {
        if (lstat(path->c_str(), status) != 0) {
            // Only the first name may be missing; a link to nothing is refused.
            if (errno == ENOENT && links == 0) return 0;
            NoteFile("%s: %s leads nowhere: %s", refusal, path->c_str(), std::strerror(errno));
            return -1;
        }
        if (!S_ISLNK(status->st_mode)) return 1;
        if (status->st_uid != geteuid() && status->st_uid != 0) {
            NoteFile("%s: the link %s belongs to another user", refusal, path->c_str());
            return -1;
        }
        // Eight links are followed and a ninth is refused, which also ends a loop.
        if (links == kMaxLinks) {
            NoteFile("%s: too many links", refusal);
            return -1;
        }
        char to[4096];
        ssize_t length = readlink(path->c_str(), to, sizeof to - 1);
        if (length <= 0) {
            NoteFile("%s: cannot read the link %s", refusal, path->c_str());
            return -1;
        }
        // readlink adds no zero. A relative target starts at the link's folder: "a/b" to "c" gives
        // "a/c".
        to[length] = '\0';
        *path = to[0] == '/' ? std::string(to) : DirectoryOf(*path) + "/" + to;
    }
}
