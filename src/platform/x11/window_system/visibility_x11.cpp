// Whether anyone can see our window on X11: the window and all its ancestors mapped, and
// the display lit. Stops of the process are noted through SIGCONT.
#include <chrono>
#include <optional>

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

#include "platform/posix/continue_signal.h"
#include "platform/x11/window_system/display_power_watch.h"
#include "platform/x11/x11_errors.h"
#include "platform/x11/window_system/x11_query_display.h"
#include "platform/platform.h"

namespace veltarion::platform {
namespace {

std::optional<x11::DisplayPower> readDisplayPower() {
    Display* display = x11::queryDisplay();
    int eventBase = 0;
    int errorBase = 0;
    if (display == nullptr || !DPMSQueryExtension(display, &eventBase, &errorBase) ||
        !DPMSCapable(display)) {
        return std::nullopt;
    }
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
    if (!DPMSInfo(display, &level, &enabled) || !enabled) return std::nullopt;
    switch (level) {
        case DPMSModeStandby:
            return x11::DisplayPower::Standby;
        case DPMSModeSuspend:
            return x11::DisplayPower::Suspend;
        case DPMSModeOff:
            return x11::DisplayPower::Off;
        default:
            return x11::DisplayPower::On;
    }
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Viewable: mapped, and so is every ancestor (the host's top-level included).
bool windowViewable(GLFWwindow* window) {
    Display* display = x11::queryDisplay();
    x11::keepXErrorsNonFatal();  // our window goes when a host destroys its own
    XWindowAttributes attributes{};
    if (display == nullptr ||
        XGetWindowAttributes(display, glfwGetX11Window(window), &attributes) == 0) {
        return true;  // nothing to go by: draw as before
    }
    return attributes.map_state == IsViewable;
}

}  // namespace

void followPowerSettings() {
    posix::noteContinueSignals();
}

bool windowCanBeSeen(GLFWwindow* window) {
    static x11::DisplayPowerWatch displayPower(&readDisplayPower, &steadySeconds);
    return windowViewable(window) && displayPower.displayLit();
}

// Nothing is kept per window: each question goes to the X server.
void forgetWindow(GLFWwindow* /*window*/) {}

bool takeResumeNotice() {
    return posix::takeContinueNotice();
}

}  // namespace veltarion::platform
