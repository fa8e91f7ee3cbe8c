#include "platform/linux/wayland_handover.h"

#include <cstdlib>
#include <string>

#include "platform/linux/compositor_round_trip.h"
#include "platform/linux/program_handover.h"
#include "platform/linux/sibling_program.h"

namespace veltarion::platform::posix {

namespace {

// Whether a compositor answers there. A socket file left by a compositor that has gone (one
// that crashed, a shell started from an old session) refuses connections; one held by a
// compositor that has hung takes them and never answers. Either way the program stays on X11.
bool compositorAnswers(const char* display) {
    return askCompositor(display, LaunchAnswerSeconds) == CompositorAnswer::Answered;
}

// Taken once: whatever this program starts later does not inherit it.
bool handedBackByTheWaylandProgram() {
    const char* marker = std::getenv(WaylandUnusableMarker);
    const bool handedBack = marker != nullptr && *marker != '\0';
    ::unsetenv(WaylandUnusableMarker);
    return handedBack;
}

}  // namespace

void handOverToWaylandProgram(char** argv) {
    if (handedBackByTheWaylandProgram()) return;
    const char* compositor = std::getenv("WAYLAND_DISPLAY");
    if (compositor == nullptr || *compositor == '\0') return;
    // Beside the program in the build tree, in ../veltarion/ as installed.
    const std::string program =
        siblingProgramPath({"veltarion-wayland", "../veltarion/veltarion-wayland"});
    if (program.empty() || !compositorAnswers(compositor)) return;
    replaceProcessWith(program, argv);
}

}  // namespace veltarion::platform::posix
