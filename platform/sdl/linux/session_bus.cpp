// The session bus on Linux. With no bus address set, the D-Bus library looks
// for the user's bus at $XDG_RUNTIME_DIR/bus and, failing that, "autolaunches"
// one: dbus-launch starts a bus daemon that stays when the program ends. An
// address of a kind the library does not know makes it give up at once.
#include "platform/sdl/seams/session_bus.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sdl/kit_log.h"

namespace {

bool UserBusRuns() {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] != '/') return false;
    struct stat status {};
    std::string bus = std::string(runtime) + "/bus";
    return stat(bus.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == getuid();
}

}  // namespace

void KeepSessionBusFromStarting() {
    const char* address = getenv("DBUS_SESSION_BUS_ADDRESS");
    if ((address != nullptr && address[0] != '\0') || UserBusRuns()) return;
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    KitLog("no session bus: none is started for the program (DBUS_SESSION_BUS_ADDRESS=disabled:)");
}
