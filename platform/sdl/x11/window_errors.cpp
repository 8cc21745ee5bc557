// X errors and the window destroyed from outside.
//
// X reports a failed request long after it was made, and any request may
// fail once another client has destroyed our window (drawing into it,
// SDL's input requests, destroying it again). None of them is reason to end
// the game: the error is logged and the program goes on, and the window's
// DestroyNotify closes the game the usual way.
#include "platform/sdl/seams/window_errors.h"
#include "platform/sdl/kit_log.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

// A window gone wrong may fail every request of every pass: the log keeps
// the first ones and a count.
constexpr long kErrorsLogged = 20;
long errorsSeen = 0;

// Called by Xlib while it reads the connection: it may not make requests,
// but XGetErrorText only looks the text up.
int LogServerError(Display* display, XErrorEvent* error) {
    ++errorsSeen;
    if (errorsSeen <= kErrorsLogged) {
        char text[128] = "";
        XGetErrorText(display, error->error_code, text, sizeof text);
        KitLog("X error %d (%s): request %d.%d on resource 0x%lx failed; going on", int(error->error_code),
               text, int(error->request_code), int(error->minor_code), error->resourceid);
        if (errorsSeen == kErrorsLogged) KitLog("further X errors are only counted");
    }
    return 0;
}

bool OurServerWindow(SDL_Window* window, SDL_SysWMinfo* info) {
    SDL_VERSION(&info->version);
    return window != nullptr && SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_X11;
}

// SDL hides a window before destroying it and then blocks until the server
// reports it unmapped. Whether it waits depends on a query of the window
// that fails once the window is gone, and a destroyed window's unmap has
// already been read, so the wait could last forever. The unmap it waits for
// is put back in front of Xlib's queue: SDL's wait ends at once, and if SDL
// does not wait, SDL drops the event later as one for a window it no longer
// knows.
void AnswerSdlsWaitForUnmap(Display* display, Window window) {
    XEvent unmap = {};
    unmap.xunmap.type = UnmapNotify;
    unmap.xunmap.display = display;
    unmap.xunmap.event = window;
    unmap.xunmap.window = window;
    XPutBackEvent(display, &unmap);
}

}  // namespace

void CatchWindowErrors() {
    errorsSeen = 0;
    XSetErrorHandler(LogServerError);
}

void StopCatchingWindowErrors() {
    if (errorsSeen > kErrorsLogged) KitLog("%ld X errors in all", errorsSeen);
    XSetErrorHandler(nullptr);
}

bool WindowDestroyedFromOutside(const SDL_Event& event, SDL_Window* window) {
    if (event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type != DestroyNotify || x.xdestroywindow.window == 0) return false;
    SDL_SysWMinfo ours;
    if (!OurServerWindow(window, &ours) || x.xdestroywindow.window != ours.info.x11.window) return false;
    AnswerSdlsWaitForUnmap(ours.info.x11.display, ours.info.x11.window);
    return true;
}
