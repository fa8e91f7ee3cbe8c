// The host's preview window from the number on the command line.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>

#include "platform/platform.h"

namespace veltarion::platform::win32 {

// Window handles cross between 32- and 64-bit processes as 32-bit values, and a 64-bit
// process widens them by sign extension (0xFFFFFFFE is the handle -2, not 0xFFFFFFFE).
inline HWND hostWindowFromNumber(HostWindowHandle host) {
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(static_cast<std::int32_t>(host)));
}

// Destroys the preview's own child window in the host's, if there is one: a preview that
// cannot draw shows its line in a window of its own instead, and leaves nothing behind.
void closePreviewWindow();

}  // namespace veltarion::platform::win32
