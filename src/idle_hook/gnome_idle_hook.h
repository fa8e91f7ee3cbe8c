// veltarion-idle: the screensaver hook of a GNOME session, which offers none of its own.
// GNOME's compositor publishes the user's idle time on the session bus
// (org.gnome.Mutter.IdleMonitor); after `idleSeconds` of it the hook starts `veltarion /s`
// from beside its own executable, waits for it to end, and starts it again in a later idle
// period (idle_hook/idle_hook_states.h decides when).
#pragma once

#include <cstdint>

namespace veltarion::idle_hook {

// Runs until the session ends. Returns the process's exit code: 0 when the session bus or
// GNOME's idle monitor goes away, on SIGTERM, SIGINT or SIGHUP, and when another copy already
// runs; 1 outside GNOME and on errors, each with one line on standard error.
int runGnomeIdleHook(std::uint32_t idleSeconds);

}  // namespace veltarion::idle_hook
