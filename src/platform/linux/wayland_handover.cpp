#include "platform/linux/wayland_handover.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/linux/sibling_program.h"

namespace veltarion::platform::posix {

namespace {

// The compositor's socket as libwayland finds it: WAYLAND_DISPLAY itself when it is a path,
// else that name in XDG_RUNTIME_DIR. A name left behind by a compositor that has gone
// (a shell started from an old session) leaves the program on X11.
bool compositorListening(const char* display) {
    std::filesystem::path socket(display);
    if (socket.is_relative()) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0') return false;
        socket = std::filesystem::path(runtime) / socket;
    }
    std::error_code error;
    return std::filesystem::is_socket(socket, error);
}

}  // namespace

void handOverToWaylandProgram(char** argv) {
    const char* compositor = std::getenv("WAYLAND_DISPLAY");
    if (compositor == nullptr || *compositor == '\0' || !compositorListening(compositor)) return;
    // Beside the program in the build tree, in ../veltarion/ as installed.
    const std::string program =
        siblingProgramPath({"veltarion-wayland", "../veltarion/veltarion-wayland"});
    if (program.empty()) return;
    std::vector<char*> arguments{const_cast<char*>(program.c_str())};
    for (char** argument = argv + 1; *argument != nullptr; ++argument) {
        arguments.push_back(*argument);
    }
    arguments.push_back(nullptr);
    ::execv(program.c_str(), arguments.data());
}

}  // namespace veltarion::platform::posix
