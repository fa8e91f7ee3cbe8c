// The X server's own screen saver settings, which GLFW changes while a full-screen window
// holds a monitor: it switches the server's blanking off and gives the user's settings back
// only in glfwTerminate and when the window goes. The screensaver ends from inside GLFW's
// callbacks, where neither may be called, and the server keeps what a client set after that
// client has gone. So they are read before GLFW starts and put back by an exit handler, on a
// connection of its own.
#include "platform/platform.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <optional>

namespace veltarion::platform {
namespace {

struct ScreenSaverSettings {
    int timeout = 0;
    int interval = 0;
    int blanking = 0;
    int exposures = 0;
};

// What GLFW sets while it holds a monitor: no timeout, no cycle, no blanking (it asks for the
// server's default exposures, which the server reads back as whatever that default is).
bool setByGlfw(const ScreenSaverSettings& settings) {
    return settings.timeout == 0 && settings.interval == 0 &&
           settings.blanking == DontPreferBlanking;
}

ScreenSaverSettings readSettings(Display* display) {
    ScreenSaverSettings settings;
    XGetScreenSaver(display, &settings.timeout, &settings.interval, &settings.blanking,
                    &settings.exposures);
    return settings;
}

std::optional<ScreenSaverSettings> gUsersSettings;

// Only GLFW's own change is undone: whatever else set them since (a screensaver daemon, the
// user) is left as it is.
void restoreUsersSettings() {
    if (!gUsersSettings || setByGlfw(*gUsersSettings)) return;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;  // the server has gone, and its settings with it
    if (setByGlfw(readSettings(display))) {
        XSetScreenSaver(display, gUsersSettings->timeout, gUsersSettings->interval,
                        gUsersSettings->blanking, gUsersSettings->exposures);
    }
    XCloseDisplay(display);
}

}  // namespace

void rememberSystemSettings() {
    static const bool remembered = [] {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) return false;
        gUsersSettings = readSettings(display);
        XCloseDisplay(display);
        return std::atexit(restoreUsersSettings) == 0;
    }();
    (void)remembered;
}

}  // namespace veltarion::platform
