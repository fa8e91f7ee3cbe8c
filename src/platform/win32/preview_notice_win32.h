// One short line in the host's preview window, in a child window of our own, for a preview
// that cannot draw the flight.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace veltarion::platform::win32 {

// The notice's window class; its window's text is the line, so a host (or a test) can read
// it back.
inline constexpr const char* PreviewNoticeClassName = "VeltarionPreviewNotice";

// Covers the host's client area with a black child window showing `line`, following the
// host's size, and returns when the preview ends as a preview does: a WM_CLOSE to the child
// or a WM_QUIT posted to it, the child or the host destroyed, the host disabled. Returns at
// once when the child cannot be made.
void showPreviewNotice(HWND host, const char* line);

}  // namespace veltarion::platform::win32
