#include "platform/wayland/compositor_round_trip.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <wayland-client.h>

namespace veltarion::platform::wayland {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point deadlineIn(double seconds) {
    return Clock::now() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// What is left until `deadline`, in whole milliseconds rounded up (so that a wait never
// spins on a zero timeout just before it); 0 once it has passed.
int millisecondsUntil(Clock::time_point deadline) {
    const double left = std::chrono::duration<double, std::milli>(deadline - Clock::now()).count();
    return left <= 0.0 ? 0 : static_cast<int>(std::ceil(left));
}

void onRoundTripDone(void* answered, wl_callback* /*callback*/, std::uint32_t /*serial*/) {
    *static_cast<bool*>(answered) = true;
}

const wl_callback_listener roundTripListener{onRoundTripDone};

// Reads and dispatches events until `answered` is set or the deadline passes: the reading
// sequence libwayland asks of every reader (prepare, flush, poll, read, dispatch), with a
// bounded poll where wl_display_dispatch has none.
CompositorAnswer waitForAnswer(wl_display* display, const bool& answered, double seconds) {
    // Counted from once the request is out: a stop of this process before that cannot use
    // up the compositor's time.
    std::optional<Clock::time_point> deadline;
    for (;;) {
        while (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0) return CompositorAnswer::Gone;
        }
        if (answered) {
            wl_display_cancel_read(display);
            return CompositorAnswer::Answered;
        }
        // A socket the compositor does not empty takes the rest of the requests later.
        bool unsent = false;
        if (wl_display_flush(display) < 0) {
            if (errno != EAGAIN) {
                wl_display_cancel_read(display);
                return CompositorAnswer::Gone;
            }
            unsent = true;
        }
        if (!deadline) deadline = deadlineIn(seconds);
        // Past the deadline the socket is still read once without waiting: an answer that
        // came while this process was stopped (a debugger, a frozen session) counts.
        const int milliseconds = millisecondsUntil(*deadline);
        pollfd connection{wl_display_get_fd(display),
                          static_cast<short>(POLLIN | (unsent ? POLLOUT : 0)), 0};
        const int ready = ::poll(&connection, 1, milliseconds);
        if (ready > 0 && (connection.revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
            // A connection the compositor closed reads as an error here.
            if (wl_display_read_events(display) < 0) return CompositorAnswer::Gone;
        } else {
            wl_display_cancel_read(display);
            if (ready < 0 && errno != EINTR) return CompositorAnswer::Gone;
            if (ready == 0 && milliseconds == 0) return CompositorAnswer::Silent;
        }
        if (wl_display_dispatch_pending(display) < 0) return CompositorAnswer::Gone;
    }
}

}  // namespace

std::optional<std::string> compositorSocketPath(const char* waylandDisplay) {
    const std::string name = waylandDisplay != nullptr ? waylandDisplay : "wayland-0";
    std::string path;
    if (!name.empty() && name.front() == '/') {
        path = name;
    } else {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0') return std::nullopt;
        path = std::string(runtime) + "/" + name;
    }
    if (path.size() >= sizeof(sockaddr_un::sun_path)) return std::nullopt;
    return path;
}

CompositorConnection connectToCompositor(const std::string& socketPath, double seconds) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof address.sun_path) return {};
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    // Not inherited: the X11 program that a launch may be handed to has no use for it.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) return {};
    const Clock::time_point deadline = deadlineIn(seconds);
    // A local connect never waits half-done: it is taken, refused, or (queue full) to be
    // tried again.
    while (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EAGAIN && errno != EINTR) {
            ::close(socket);
            return {};
        }
        const int milliseconds = millisecondsUntil(deadline);
        if (milliseconds == 0) {
            ::close(socket);
            return {nullptr, CompositorAnswer::Silent};
        }
        ::poll(nullptr, 0, milliseconds < 20 ? milliseconds : 20);
    }
    wl_display* display = wl_display_connect_to_fd(socket);
    if (display == nullptr) {
        ::close(socket);
        return {};
    }
    return {display, CompositorAnswer::Answered};
}

CompositorAnswer roundTrip(wl_display* display, double seconds) {
    bool answered = false;
    wl_callback* callback = wl_display_sync(display);
    if (callback == nullptr) return CompositorAnswer::Gone;
    wl_callback_add_listener(callback, &roundTripListener, &answered);
    const CompositorAnswer answer = waitForAnswer(display, answered, seconds);
    // An answer that comes later finds no listener.
    wl_callback_destroy(callback);
    return answer;
}

CompositorConnection connectToAnsweringCompositor(const char* waylandDisplay, double seconds) {
    const std::optional<std::string> path = compositorSocketPath(waylandDisplay);
    if (!path) return {};
    const Clock::time_point deadline = deadlineIn(seconds);
    CompositorConnection connection = connectToCompositor(*path, seconds);
    if (connection.display == nullptr) return connection;
    const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
    const CompositorAnswer answer = roundTrip(connection.display, left > 0.0 ? left : 0.0);
    if (answer == CompositorAnswer::Answered) return connection;
    wl_display_disconnect(connection.display);
    return {nullptr, answer};
}

CompositorAnswer askCompositor(const char* waylandDisplay, double seconds) {
    const CompositorConnection connection = connectToAnsweringCompositor(waylandDisplay, seconds);
    if (connection.display == nullptr) return connection.failure;
    wl_display_disconnect(connection.display);
    return CompositorAnswer::Answered;
}

}  // namespace veltarion::platform::wayland
