// Embeds a GLFW window in a window that another X11 client owns (the preview host).
// Uses only GLFW's public and native-access API; the library itself is unchanged.
#pragma once

struct GLFWwindow;

// Creates a GLFW window with its own context (sharing with `share` when not null), makes it
// a child of `hostWindow` at (0, 0), exactly the host's size, maps it, and sets the property
// "GLFW" (type WINDOW, our window's id) on the host. The child follows later size changes
// of the host. Takes the window and context hints current at the call, except that the
// window is always undecorated and not resizable; afterwards the visible, decorated and
// resizable hints are back at GLFW's defaults.
//
// The property goes again when the process ends: on a normal exit, and on an ending signal
// (platform/posix/end_signals.h), which is taken before the property is set and handed to
// the thread that follows the host's size.
//
// Returns nullptr when GLFW is not initialised, the host does not exist or cannot hold a
// window (InputOnly), or the window or its context cannot be created. X errors are made
// non-fatal for the process from here on, so a host that destroys its window (and ours with
// it) cannot kill the program.
GLFWwindow* glfwAttachX11Window(unsigned long hostWindow, GLFWwindow* share);

// Removes the "GLFW" property from the host (if the host still exists) and destroys the
// window. The host window itself is left alone.
void glfwDetachX11Window(GLFWwindow* window);

// For tests: `hook` runs on the calling thread right after glfwAttachX11Window has set the
// host's property and before the thread that watches the host starts (null: nothing).
void glfwSetBeforeHostWatchHook(void (*hook)());
