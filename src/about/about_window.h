// The About window shown in configure mode.
#pragma once

namespace veltarion {

// Builds and shows the About window, then runs its message loop until it is closed.
// `instance` and `showCommand` are the values WinMain received (null and 0 on Linux).
class AboutWindow {
public:
    AboutWindow(void* instance, int showCommand);
};

}  // namespace veltarion
