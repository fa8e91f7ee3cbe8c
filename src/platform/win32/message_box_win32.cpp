// The system's message box and the normal process exit on Windows.
#include "platform/platform_detail.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdlib>

namespace veltarion::platform::detail {

void systemMessageBox(const char* text, const char* caption, MessageIcon icon) {
    const UINT iconFlag = icon == MessageIcon::Warning ? MB_ICONWARNING : MB_ICONINFORMATION;
    // No owner window: the boxes appear before a window exists, or instead of one.
    MessageBoxA(nullptr, text, caption, MB_OK | iconFlag);
}

void systemExit(int exitCode) {
    // std::exit runs the exit handlers and static destructors, then ends the process with
    // ExitProcess, so the code reaches whoever started us.
    std::exit(exitCode);
}

}  // namespace veltarion::platform::detail
