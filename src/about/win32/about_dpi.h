// Dots per inch of monitors and windows. The calls that know a monitor's own scale came with
// Windows 8.1 and 10; they are looked up at run time so the program still starts on Windows 7,
// where the system-wide DPI stands in.
#pragma once

#include <windows.h>

namespace veltarion::about::win32 {

// The primary monitor's, where the window first appears.
int primaryMonitorDpi();

// The DPI the window is drawn at: its monitor's.
int windowDpi(HWND window);

}  // namespace veltarion::about::win32
