// What the program shows when it cannot draw the flight: never a modal box, which at /s would
// sit over a screensaver that no mouse or key ends and hold up the session's lock, and at /p
// would pop over the settings dialog. Pure decisions, free of system headers.
#pragma once

#include <cstdint>
#include <string>

namespace veltarion::platform {

// Everything that stops the flight from drawing.
enum class DrawingFailure {
    WindowLibraryUnavailable,  // GLFW could not start
    NoWindow,                  // no window could be opened
    NoOpenGL2Context,          // no window with an OpenGL 2.0 context: an older or no driver
    OpenGLBelow2,              // the context reports less than 2.0 or no shading language
    MissingEntryPoint,         // the driver lacks a function the flight calls
    ShaderDoesNotCompile,
    ProgramDoesNotLink,
    MeshDoesNotLoad,
    HostWindowGone,  // the host's preview window went before anything was drawn
};

// Where a launch draws, set once it knows: there a failure shows itself.
enum class FailureSurface {
    Nothing,       // no window of the flight's was asked for (or nobody to show it to)
    EveryMonitor,  // /s and plain launches: a black window on every monitor
    HostWindow,    // a preview or a host's window: one line saying why
};

struct FailureScreen {
    FailureSurface surface = FailureSurface::Nothing;
    std::uint32_t hostWindow = 0;  // HostWindowHandle, for FailureSurface::HostWindow
    std::string line;              // what a host window shows; empty elsewhere
    std::string reason;            // the whole reason, as reported (failureNoticeFor)
};

// The window-opening failure that GLFW's last error names: a context version or API that is
// not there means the driver offers no OpenGL 2.0.
DrawingFailure windowFailureFromGlfwError(int glfwErrorCode);

// The short line a preview shows for `failure` ("Needs OpenGL 2.0").
const char* previewLineFor(DrawingFailure failure);

// What a launch drawing on `surface` shows for `failure`: a host window gone shows nothing.
FailureScreen failureScreenFor(DrawingFailure failure, FailureSurface surface,
                               std::uint32_t hostWindow);

// The line for the debugger's output or standard error: the preview's line, and `detail`
// (the driver's own words) after it when there is one.
std::string failureNoticeFor(DrawingFailure failure, const std::string& detail);

}  // namespace veltarion::platform
