// The Linux program takes the same switches as the Windows one: the arguments are joined
// back into the command-line text that Windows would pass. It is also an X11 screensaver
// hack: --root and --window-id draw into a daemon's window.
#include <cstdlib>
#include <span>
#include <string>

#include "host/command_line.h"
#include "host/hosted_launch.h"
#include "host/launcher.h"
#include "host/screensaver_args.h"
#include "main/linux/wayland_handover.h"
#include "platform/gtk/message_box_gtk.h"
#include "platform/platform.h"
#include "platform/posix/end_signals.h"
#include "platform/standard_error.h"
#include "platform/x11/window_system/x11_threads.h"
#include "platform/x11/x11_errors.h"

namespace {

using veltarion::HostedLaunch;

// Bad values end the program quietly for the daemon (exit code 0) with one line for a human.
int refuse(const std::string& problem) {
    veltarion::platform::sayOnStandardError(problem);
    return 0;
}

bool windowExists(std::uint32_t window) {
    return veltarion::platform::hostWindowClientSize(window).has_value();
}

int refuseMissingWindow(std::uint32_t window) {
    const char* display = std::getenv("DISPLAY");
    return refuse("no window " + std::to_string(window) + " on the X display " +
                  (display != nullptr ? "\"" + std::string(display) + "\"" : "(none)"));
}

int runHostedWindow(std::uint32_t window) {
    namespace platform = veltarion::platform;
    if (!windowExists(window)) {
        return refuseMissingWindow(window);
    }
    // Behind a locker's window a dialog would be unseen and block: messages go to stderr.
    platform::setMessageBoxFunction(platform::gtk::writeMessageLine);
    return veltarion::runHosted(window);
}

}  // namespace

int main(int argc, char** argv) {
    veltarion::platform::x11::makeXlibThreadSafe();
    veltarion::platform::posix::endOnTerminationSignals();
    veltarion::platform::x11::keepXErrorsNonFatal();

    const HostedLaunch hosted = veltarion::parseHostedLaunch(
        std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)),
        std::getenv("XSCREENSAVER_WINDOW"));
    switch (hosted.kind) {
        case HostedLaunch::Kind::Invalid:
            return refuse(hosted.problem);
        case HostedLaunch::Kind::Window:
            return runHostedWindow(hosted.window);
        case HostedLaunch::Kind::FullScreen:
            return veltarion::runLauncher("/s", nullptr, 0);
        case HostedLaunch::Kind::NotHosted:
            break;
    }
    const std::string commandLine = veltarion::joinCommandLine(argc, argv);
    const veltarion::ScreensaverArgs args(commandLine.c_str());
    if (args.mode == veltarion::LaunchMode::Screensaver ||
        args.mode == veltarion::LaunchMode::None) {
        veltarion::handOverToWaylandProgram(argv);
    }
    if (args.mode == veltarion::LaunchMode::Preview && !windowExists(args.hostWindow)) {
        return refuseMissingWindow(args.hostWindow);
    }
    return veltarion::runLauncher(commandLine.c_str(), nullptr, 0);
}
