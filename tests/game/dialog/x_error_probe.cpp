// The stand-in error handler: it only counts. Not for use with a window of the program open.
#include "tests/game/dialog/x_error_probe.h"

#include <X11/Xlib.h>

namespace sqtest {

namespace {

int g_seen = 0;
XErrorHandler g_before = nullptr;

int CountError(Display*, XErrorEvent*) {
    ++g_seen;
    return 0;
}

}  // namespace

void InstallXErrorProbe() {
    g_seen = 0;
    g_before = XSetErrorHandler(CountError);
}

bool RestoreXErrorHandler() {
    return XSetErrorHandler(g_before) == CountError;
}

int XErrorsSeenByProbe() {
    return g_seen;
}

}  // namespace sqtest
