// The replaceable message box, failure screen and process exit, and the fatal path built on
// them. Tests swap in recorders; everything else reaches the system's versions through these
// pointers.
#include "platform/platform.h"
#include "platform/platform_detail.h"

namespace veltarion::platform {
namespace {

MessageBoxFunction gMessageBoxFunction = &detail::systemMessageBox;
ExitFunction gExitFunction = &detail::systemExit;
FailureScreenFunction gFailureScreenFunction = &detail::systemFailureScreen;
FailureSurface gFailureSurface = FailureSurface::Nothing;
HostWindowHandle gFailureHostWindow = 0;

}  // namespace

void showMessageBox(const char* text, const char* caption, MessageIcon icon) {
    gMessageBoxFunction(text, caption, icon);
}

void exitProcess(int exitCode) {
    gExitFunction(exitCode);
}

void setFailureSurface(FailureSurface surface, HostWindowHandle hostWindow) {
    gFailureSurface = surface;
    gFailureHostWindow = hostWindow;
}

void exitOnFailure(DrawingFailure failure, const std::string& detail) {
    FailureScreen screen = failureScreenFor(failure, gFailureSurface, gFailureHostWindow);
    screen.reason = failureNoticeFor(failure, detail);
    reportNotice(screen.reason.c_str());
    gFailureScreenFunction(screen);
    exitProcess(0);
}

MessageBoxFunction setMessageBoxFunction(MessageBoxFunction replacement) {
    const MessageBoxFunction previous = gMessageBoxFunction;
    gMessageBoxFunction = replacement != nullptr ? replacement : &detail::systemMessageBox;
    return previous;
}

ExitFunction setExitFunction(ExitFunction replacement) {
    const ExitFunction previous = gExitFunction;
    gExitFunction = replacement != nullptr ? replacement : &detail::systemExit;
    return previous;
}

FailureScreenFunction setFailureScreenFunction(FailureScreenFunction replacement) {
    const FailureScreenFunction previous = gFailureScreenFunction;
    gFailureScreenFunction = replacement != nullptr ? replacement : &detail::systemFailureScreen;
    return previous;
}

}  // namespace veltarion::platform
