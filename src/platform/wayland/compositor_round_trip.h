// Round trips to a Wayland compositor that wait no longer than asked. libwayland's own
// wl_display_roundtrip waits for ever, and a compositor that has hung (stopped, deadlocked,
// or a process that holds a compositor's socket and never speaks) keeps its connections open
// without answering.
#pragma once

#include <optional>
#include <string>

struct wl_display;

namespace veltarion::platform::wayland {

enum class CompositorAnswer {
    Answered,  // the round trip came back in time
    Silent,    // the connection stays open, and nothing came back in time
    Gone,      // the connection was refused, lost or broken
};

// The socket libwayland connects to for this WAYLAND_DISPLAY value: the name itself when it
// is a path, else that name in XDG_RUNTIME_DIR, and "wayland-0" there for none. Nothing
// when it cannot be named (no XDG_RUNTIME_DIR, a path too long for a socket address).
std::optional<std::string> compositorSocketPath(const char* waylandDisplay);

// A connection to a compositor, or why there is none: Gone when nobody listens at the
// socket, Silent when a compositor listens but takes no new client in time (its queue of new
// clients is full, which keeps a plain connect waiting for ever).
struct CompositorConnection {
    wl_display* display = nullptr;  // close it with wl_display_disconnect
    CompositorAnswer failure = CompositorAnswer::Gone;
};

// Connects to the compositor listening at `socketPath`, waiting at most `seconds`.
CompositorConnection connectToCompositor(const std::string& socketPath, double seconds);

// One round trip on `display`, from the one thread that uses it, waiting at most `seconds`.
// Events of other objects that arrive meanwhile are dispatched as usual.
CompositorAnswer roundTrip(wl_display* display, double seconds);

// A connection to the compositor of this WAYLAND_DISPLAY value once it has answered one
// round trip, in `seconds` in all; else none, and why (Silent or Gone).
CompositorConnection connectToAnsweringCompositor(const char* waylandDisplay, double seconds);

// Whether the compositor of this WAYLAND_DISPLAY value answers one round trip on a new
// connection, in `seconds` in all.
CompositorAnswer askCompositor(const char* waylandDisplay, double seconds);

// How long a launch waits for the compositor's first answer before it takes the compositor
// for one that does not answer: far longer than a compositor busy drawing a frame on a slow
// machine takes, short enough that a launch which then goes to X11 is still prompt.
inline constexpr double LaunchAnswerSeconds = 5.0;

}  // namespace veltarion::platform::wayland
