// The Wayland program: the full-screen screensaver with a window full screen on each output of
// a Wayland compositor. The X11 program hands /s and plain launches over to it in a Wayland
// session; the About window and drawing into another program's window stay with the X11
// program (Wayland offers no foreign windows to draw into). Where the compositor cannot
// show its windows, the launch goes back to the X11 program.
#include <string>

#include "host/command_line.h"
#include "host/launcher.h"
#include "host/screensaver_args.h"
#include "host/window_system_check.h"
#include "main/wayland/x11_handback.h"
#include "platform/posix/end_signals.h"
#include "platform/standard_error.h"
#include "platform/wayland/window_system/compositor_watch.h"

int main(int argc, char** argv) {
    veltarion::platform::posix::endOnTerminationSignals();
    const std::string commandLine = veltarion::joinCommandLine(argc, argv);
    const veltarion::ScreensaverArgs args(commandLine.c_str());
    if (veltarion::drawsIntoHostWindow(args.mode)) {
        // Every way of ending gives 0; one line for a human.
        veltarion::platform::sayOnStandardError("a preview window is an X11 window: run veltarion");
        return 0;
    }
    const bool opensWindows =
        args.mode == veltarion::LaunchMode::Screensaver || args.mode == veltarion::LaunchMode::None;
    if (opensWindows) {
        namespace wayland = veltarion::platform::wayland;
        using veltarion::platform::wayland::CompositorAnswer;
        // GLFW would wait for ever on a compositor that does not answer, and a message box
        // would too: there is nothing to show it on.
        if (wayland::watchCompositor() == CompositorAnswer::Silent) {
            veltarion::handBackToX11Program(argv, "the Wayland compositor does not answer");
            veltarion::platform::sayOnStandardError(
                "the Wayland compositor does not answer, and no X server does: nothing to draw "
                "on");
            return 0;
        }
        if (!veltarion::windowSystemCanDraw()) {
            veltarion::handBackToX11Program(
                argv, "the Wayland compositor cannot show this program's windows");
        }
    }
    return veltarion::runLauncher(commandLine.c_str(), nullptr, 0);
}
