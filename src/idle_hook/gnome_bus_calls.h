// The session-bus calls of the GNOME idle hook, each a GDBus method call that waits for its
// answer. A failed call gives its error as one line of text.
#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <string>
#include <variant>

namespace veltarion::idle_hook {

inline constexpr const char* IdleMonitorName = "org.gnome.Mutter.IdleMonitor";
inline constexpr const char* IdleMonitorPath = "/org/gnome/Mutter/IdleMonitor/Core";
inline constexpr const char* IdleMonitorInterface = "org.gnome.Mutter.IdleMonitor";
// The hook's own name: owned by one copy at a time.
inline constexpr const char* IdleHookBusName = "com.orvanta.Veltarion.Idle";

template <typename Value>
using BusAnswer = std::variant<Value, std::string>;

// AddIdleWatch: a watch that fires each time the user has been idle `milliseconds`.
BusAnswer<std::uint32_t> addIdleWatch(GDBusConnection* bus, std::uint64_t milliseconds);
// AddUserActiveWatch: a watch that fires once, at the user's next activity.
BusAnswer<std::uint32_t> addUserActiveWatch(GDBusConnection* bus);
// GetIdletime: how long the user has been idle.
BusAnswer<std::uint64_t> idleMilliseconds(GDBusConnection* bus);

enum class Inhibition { Free, Inhibited, NoSessionManager };
// org.gnome.SessionManager.IsInhibited for idle (flag 8): whether something (a video, a
// presentation) keeps the session from idling.
BusAnswer<Inhibition> idleInhibition(GDBusConnection* bus);

// Whether this process now owns IdleHookBusName (false: another process does).
BusAnswer<bool> ownIdleHookName(GDBusConnection* bus);

}  // namespace veltarion::idle_hook
