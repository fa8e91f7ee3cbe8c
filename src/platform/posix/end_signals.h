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
//   SIGPIPE                  ignored: a write to an X server that has gone fails, and the
//                            lost connection ends the process with exit code 0
//   SIGSTOP, SIGCONT         the kernel stops and continues the process (xscreensaver pauses
//                            and resumes its hacks so); SIGCONT also runs a handler
//                            (platform/posix/continue_signal.h) that keeps the stop out of
//                            the resolution decision
//   SIGKILL                  cannot be caught; the marker's lock goes with the process, the
//                            host's GLFW property stays
#pragma once

namespace veltarion::platform::posix {

// Installs the handlers of the ending signals, SIGUSR2 and SIGPIPE for the rest of the process's
// life, and unblocks those and SIGCONT: a daemon may start its hacks with signals blocked, and the
// process must still hear them. Call it first in main, before any thread starts, so every
// thread inherits the mask.
void endOnTerminationSignals();

// A window drawn into a host's window leaves a mark on the host that should go when the
// process ends. Whoever sets the mark takes the ending over first, on the main thread, and
// hands the descriptor to the thread that watches the host: from takeEndRequests() on, an
// ending signal writes one byte to the returned descriptor instead of ending the process,
// and the watcher removes the mark and calls endProcessNow(). A signal that comes before the
// watcher runs waits in the descriptor for it. Returns -1 when no descriptor can be made
// (signals then keep ending the process themselves).
int takeEndRequests();

// Gives the ending back to the signal handlers. True when an ending was asked for while it
// was taken: the caller then removes its mark and calls endProcessNow().
[[nodiscard]] bool giveBackEndRequests();

// Ends the process at once with exit code 0: no exit handlers, no static destructors (the
// main thread may be in the middle of a frame). Async-signal-safe.
[[noreturn]] void endProcessNow();

}  // namespace veltarion::platform::posix
