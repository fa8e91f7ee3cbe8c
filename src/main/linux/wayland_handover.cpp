#include "main/linux/wayland_handover.h"

#include <cstdlib>
#include <string>

#include "main/program_handover.h"
#include "platform/posix/process_replacement.h"
#include "platform/posix/sibling_program.h"
#include "platform/wayland/compositor_round_trip.h"

namespace veltarion {

namespace {

// Whether a compositor answers there. A socket file left by a compositor that has gone (one
// that crashed, a shell started from an old session) refuses connections; one held by a
// compositor that has hung takes them and never answers. Either way the program stays on X11.
bool compositorAnswers(const char* display) {
    namespace wayland = platform::wayland;
    return wayland::askCompositor(display, wayland::LaunchAnswerSeconds) ==
           wayland::CompositorAnswer::Answered;
}

}  // namespace

void handOverToWaylandProgram(char** argv) {
    // Taken once: whatever this program starts later does not inherit it.
    if (platform::posix::takeEnvironmentMarker(WaylandUnusableMarker)) return;
    const char* compositor = std::getenv("WAYLAND_DISPLAY");
    if (compositor == nullptr || *compositor == '\0') return;
    // Beside the program in the build tree, in ../veltarion/ as installed.
    const std::string program = platform::posix::siblingProgramPath(
        {"veltarion-wayland", "../veltarion/veltarion-wayland"});
    if (program.empty() || !compositorAnswers(compositor)) return;
    platform::posix::replaceProcessWith(program, argv);
}

}  // namespace veltarion
