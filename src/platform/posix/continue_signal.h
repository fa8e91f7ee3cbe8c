// SIGCONT: the process was stopped (SIGSTOP, SIGTSTP; xscreensaver's hack framework uses
// them) and goes on. The main loop learns of it so the stop does not count as drawing time.
#pragma once

namespace veltarion::platform::posix {

// Installs the handler for the rest of the process's life.
void noteContinueSignals();
// True once after each continue since the previous call (several in between count as one).
bool takeContinueNotice();

}  // namespace veltarion::platform::posix
