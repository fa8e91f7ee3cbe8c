#include "main/wayland/x11_handback.h"

#include <string>

#include "main/program_handover.h"
#include "platform/platform.h"
#include "platform/posix/process_replacement.h"
#include "platform/posix/sibling_program.h"
#include "platform/x11/x11_server.h"

namespace veltarion {

void handBackToX11Program(char** argv, const char* why) {
    if (!platform::x11::xServerAnswers()) return;
    const std::string program =
        platform::posix::siblingProgramPath({"veltarion", "../xscreensaver/veltarion"});
    if (program.empty()) return;
    platform::reportNotice((std::string(why) + ": running on X11").c_str());
    platform::posix::replaceProcessWith(program, argv, WaylandUnusableMarker);
}

}  // namespace veltarion
