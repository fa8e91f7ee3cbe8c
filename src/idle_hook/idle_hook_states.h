// What the GNOME idle hook (veltarion-idle) does next: a pure state machine, free of D-Bus,
// that idle_hook/gnome_idle_hook.cpp feeds with what GNOME's idle monitor, its session
// manager and the screensaver process report.
//
// GNOME's idle watch fires once per idle period, and again within the same period whenever
// the session's idle inhibition ends. So after a screensaver that ended with the user still
// idle, a fire means nothing until the user has been active; after an inhibited fire, a
// later fire of the same period is checked once more.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace veltarion::idle_hook {

enum class IdleHookState {
    Armed,               // waiting for the idle watch
    Running,             // the screensaver runs
    WaitingForActivity,  // the screensaver has run in this idle period (or failed to start)
    Inhibited,           // the idle watch fired while the session inhibited idle
};

enum class IdleHookEvent {
    IdleAndFree,           // the idle watch fired; nothing inhibits idle
    IdleButInhibited,      // the idle watch fired; the session manager inhibits idle
    UserActive,            // the user-active watch fired
    EndedAfterActivity,    // the screensaver ended; the user was active since it started
    EndedWithoutActivity,  // the screensaver ended (or could not start); the user still idle
};

enum class IdleHookAction {
    Nothing,
    StartScreensaver,
    WatchForActivity,  // ask for one user-active watch
};

struct IdleHookStep {
    IdleHookState state;
    IdleHookAction action;
    bool operator==(const IdleHookStep&) const = default;
};

IdleHookStep nextIdleHookStep(IdleHookState state, IdleHookEvent event);

// How the screensaver's end is told: the user was active since it started when GNOME's idle
// time is shorter than the time it ran.
IdleHookEvent screensaverEnd(std::uint64_t idleMilliseconds, std::uint64_t ranMilliseconds);

inline constexpr std::uint32_t DefaultIdleSeconds = 600;
inline constexpr std::uint32_t LongestIdleSeconds = 86400;

// veltarion-idle's command line (the arguments after the program's name): nothing, or the
// idle seconds as a whole number from 1 to LongestIdleSeconds. Empty when it is anything
// else.
std::optional<std::uint32_t> parseIdleSeconds(std::span<const char* const> arguments);

}  // namespace veltarion::idle_hook
