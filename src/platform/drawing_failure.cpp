#include "platform/drawing_failure.h"

#include <GLFW/glfw3.h>

namespace veltarion::platform {

DrawingFailure windowFailureFromGlfwError(int glfwErrorCode) {
    switch (glfwErrorCode) {
        case GLFW_API_UNAVAILABLE:
        case GLFW_VERSION_UNAVAILABLE:
        case GLFW_FORMAT_UNAVAILABLE:
            return DrawingFailure::NoOpenGL2Context;
        default:
            return DrawingFailure::NoWindow;
    }
}

const char* previewLineFor(DrawingFailure failure) {
    switch (failure) {
        case DrawingFailure::WindowLibraryUnavailable:
        case DrawingFailure::NoWindow:
            return "Cannot open a window";
        case DrawingFailure::NoOpenGL2Context:
        case DrawingFailure::OpenGLBelow2:
            return "Needs OpenGL 2.0";
        case DrawingFailure::MissingEntryPoint:
            return "OpenGL driver incomplete";
        case DrawingFailure::ShaderDoesNotCompile:
            return "Shader does not compile";
        case DrawingFailure::ProgramDoesNotLink:
            return "Shader does not link";
        case DrawingFailure::MeshDoesNotLoad:
            return "Scene does not load";
        case DrawingFailure::HostWindowGone:
            return "Preview window gone";
    }
    return "Cannot draw";
}

FailureScreen failureScreenFor(DrawingFailure failure, FailureSurface surface,
                               std::uint32_t hostWindow) {
    if (failure == DrawingFailure::HostWindowGone) return {};
    switch (surface) {
        case FailureSurface::EveryMonitor:
            return {FailureSurface::EveryMonitor, 0, {}, {}};
        case FailureSurface::HostWindow:
            return {FailureSurface::HostWindow, hostWindow, previewLineFor(failure), {}};
        case FailureSurface::Nothing:
            break;
    }
    return {};
}

std::string failureNoticeFor(DrawingFailure failure, const std::string& detail) {
    std::string notice = previewLineFor(failure);
    if (!detail.empty()) notice += ": " + detail;
    return notice;
}

}  // namespace veltarion::platform
