#include "platform/wayland/window_system/compositor_watch.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <wayland-client.h>

#include "platform/posix/end_signals.h"
#include "platform/standard_error.h"

namespace veltarion::platform::wayland {

namespace {

constexpr auto AskEvery = std::chrono::seconds(2);
// A compositor answers a round trip between two of its frames; one that leaves it unanswered
// this long shows the user nothing either (a short stall of a busy or slow machine, or of a
// graphics reset, is far shorter).
constexpr double UnansweredMeansHungSeconds = 20.0;

// Written straight to the descriptor: the main thread may hold standard error's lock while
// it waits on the compositor.
[[noreturn]] void endSaying(const char* line) {
    char ending[144];
    std::snprintf(ending, sizeof ending, "%s: ending", line);
    char text[160];
    const std::size_t length = formatStandardErrorLine(text, ending);
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, length);
    posix::endProcessNow();
}

[[noreturn]] void endUnanswered() {
    char line[96];
    std::snprintf(line, sizeof line, "the Wayland compositor has not answered for %.0f s",
                  UnansweredMeansHungSeconds);
    endSaying(line);
}

[[noreturn]] void watch(wl_display* display) {
    for (;;) {
        std::this_thread::sleep_for(AskEvery);
        switch (roundTrip(display, UnansweredMeansHungSeconds)) {
            case CompositorAnswer::Answered:
                break;
            case CompositorAnswer::Silent:
                endUnanswered();
            case CompositorAnswer::Gone:
                endSaying("the connection to the Wayland compositor was lost");
        }
    }
}

}  // namespace

CompositorAnswer watchCompositor() {
    const char* handedConnection = std::getenv("WAYLAND_SOCKET");
    if (handedConnection != nullptr && *handedConnection != '\0') return CompositorAnswer::Answered;
    const CompositorConnection connection =
        connectToAnsweringCompositor(std::getenv("WAYLAND_DISPLAY"), LaunchAnswerSeconds);
    if (connection.display == nullptr) return connection.failure;
    // Its connection stays open for the rest of the process's life, as the thread does.
    std::thread(watch, connection.display).detach();
    return CompositorAnswer::Answered;
}

}  // namespace veltarion::platform::wayland
