// How the Linux program answers the signals that screensaver daemons, lockers and shells send.
// Lockers wait for their saver to go before they unlock, so an ending never waits for the
// frame being drawn: it ends the process at once with exit code 0, as every other way of
// ending does.
//
//   SIGTERM, SIGINT, SIGHUP  end at once (xscreensaver and xsecurelock end savers with SIGTERM)
//   SIGUSR1                  ends at once: xsecurelock's "reset" after its password prompt
//                            closes, after which it starts the saver again
//   SIGUSR2                  ignored: xsecurelock's note that its password prompt opened; the
//                            saver keeps drawing
//   SIGSTOP, SIGCONT         left to the kernel: xscreensaver pauses and resumes hacks so
//   SIGKILL                  cannot be caught; the marker's lock goes with the process, the
//                            host's GLFW property stays
#pragma once

namespace veltarion::platform::posix {

// Installs the handlers (and unblocks those signals) for the rest of the process's life.
// Call it first in main, before any thread starts, so every thread inherits the mask.
void endOnTerminationSignals();

// A window drawn into a host's window leaves a mark on the host that should go when the
// process ends. The thread that watches the host takes the ending over while it runs:
// from takeEndRequests() on, an ending signal writes one byte to the returned descriptor
// instead of ending the process, and that thread finishes up and calls _exit(0). Returns -1
// when no descriptor can be made (signals then keep ending the process themselves).
int takeEndRequests();

// Gives the ending back to the signal handlers. Ends the process at once (exit code 0) when
// an ending was asked for that the watcher may not have seen.
void stopTakingEndRequests();

// Ends the process at once with exit code 0: no exit handlers, no static destructors (the
// main thread may be in the middle of a frame). Async-signal-safe.
[[noreturn]] void endProcessNow();

}  // namespace veltarion::platform::posix
