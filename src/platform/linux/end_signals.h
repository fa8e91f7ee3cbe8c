// SIGTERM, SIGINT and SIGHUP end the program with exit code 0, as every other way of ending
// does: xscreensaver and xsecurelock end their savers with SIGTERM.
#pragma once

namespace veltarion::platform::posix {

// Installs the handlers for the rest of the process's life. Until the main loop first asks
// endRequested(), a signal ends the process at once (nothing is drawing yet, or the About
// window runs its own loop); from then on it only sets the flag, and the loop ends after
// the frame it is drawing. A second signal always ends the process at once.
void endOnTerminationSignals();

}  // namespace veltarion::platform::posix
