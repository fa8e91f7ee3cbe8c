// What each operating system's layer supplies behind the replaceable seams of platform.h.
// Only src/platform/ includes this header.
#pragma once

#include "platform/platform.h"

namespace veltarion::platform::detail {

// The system's own modal message box, without an owner window.
void systemMessageBox(const char* text, const char* caption, MessageIcon icon);

// Shuts GLFW down, then shows `screen` and waits until it is ended (platform.h,
// setFailureScreenFunction); returns at once when it shows nothing.
void systemFailureScreen(const FailureScreen& screen);

// Ends the process through the normal exit path (exit handlers and static destructors run).
[[noreturn]] void systemExit(int exitCode);

}  // namespace veltarion::platform::detail
