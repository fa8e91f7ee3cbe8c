// Veltarion's addition to GLFW for the windows target: adopting an existing native window.
// Compiled into the GLFW library built from Debian's source (cmake/GlfwWindows.cmake).
#pragma once

#include <windows.h>

#include <GLFW/glfw3.h>

#ifdef __cplusplus
extern "C" {
#endif

// Wraps the native window `handle` in a GLFW window and, unless the client-API hint is
// GLFW_NO_API, creates its context from the current hints (sharing with `share` if not NULL).
// The native window keeps its size, position and visibility, and its own attributes decide
// the window's resizable, decorated, floating, maximized and iconified state. When the
// window procedure cannot be replaced (a window of another process) the window is still
// returned, without event delivery. glfwDestroyWindow detaches: the "GLFW" property goes,
// a replaced window procedure is put back, and the native window stays alive.
// Returns NULL on failure, with the error reported through the error callback.
GLFWAPI GLFWwindow* glfwAttachWin32Window(HWND handle, GLFWwindow* share);

#ifdef __cplusplus
}
#endif
