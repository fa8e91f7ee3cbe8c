// The program's entry, shared by WinMain and the Linux main.
#pragma once

#include <cstdint>

namespace veltarion {

// Parses the command line (the text after the program's name), applies the single-instance
// rule and runs the About window or the screensaver. Returns the process exit code, always 0.
// `instance` and `showCommand` are what the system gave WinMain (null and 0 elsewhere); only
// the About window uses them.
int runLauncher(const char* commandLine, void* instance, int showCommand);

// Draws into `hostWindow` for a screensaver daemon until the window goes or the process is
// asked to end; keys and mouse buttons are the daemon's business. Returns 0.
int runHosted(std::uint32_t hostWindow);

}  // namespace veltarion
