#include "platform/x11/window_system/x11_threads.h"

#include <X11/Xlib.h>

namespace veltarion::platform::x11 {

void makeXlibThreadSafe() {
    XInitThreads();
}

}  // namespace veltarion::platform::x11
