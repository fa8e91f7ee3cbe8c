// Notices on Windows: a screensaver has no console, so they go to the debugger's output
// (DebugView and the like show them).
#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace veltarion::platform {

void reportNotice(const char* text) {
    const std::string line = std::string("Veltarion: ") + text + "\n";
    OutputDebugStringA(line.c_str());
}

}  // namespace veltarion::platform
