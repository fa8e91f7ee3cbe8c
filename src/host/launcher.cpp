#include "host/launcher.h"

#include "about/about_window.h"
#include "host/main_loop.h"
#include "host/screensaver_app.h"
#include "host/screensaver_args.h"
#include "platform/platform.h"

namespace veltarion {

namespace {

// Held by a running preview or plain launch so that a second one does not start.
constexpr const char* InstanceMarkerName = "K_OPENGL_SCREENSAVER";

bool isFirstInstance() {
    return platform::acquireInstanceMarker(InstanceMarkerName);
}

int runScreensaver() {
    gScreensaverApp = new ScreensaverApp(gScreensaverArgs);
    if (gScreensaverApp->window == nullptr) return 0;  // start-up failed and was reported
    runMainLoop();
    // A host that ends one preview and starts the next at once must find the marker free,
    // however long the rest of this process's end takes.
    platform::releaseInstanceMarkers();
    return 0;
}

}  // namespace

int runLauncher(const char* commandLine, void* instance, int showCommand) {
    gScreensaverArgs = new ScreensaverArgs(commandLine);
    const LaunchMode mode = gScreensaverArgs->mode;

    // The && leaves the marker alone in other modes, so Configure opens even while a preview holds
    // it.
    if ((mode == LaunchMode::Preview || mode == LaunchMode::None) && !isFirstInstance()) {
        return 0;
    }
    if (mode == LaunchMode::Configure) {
        AboutWindow about(instance, showCommand);
        return 0;
    }
    return runScreensaver();
}

int runHosted(std::uint32_t hostWindow) {
    gScreensaverArgs = new ScreensaverArgs();
    // Both fields must be set before runScreensaver: the main loop ends once this host window is
    // unusable.
    gScreensaverArgs->mode = LaunchMode::Hosted;
    gScreensaverArgs->hostWindow = hostWindow;
    return runScreensaver();
}

}  // namespace veltarion
