#include "platform/linux/wayland_handover.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace veltarion::platform::posix {

namespace {

constexpr const char* WaylandProgramName = "veltarion-wayland";

// Found from this executable's own place, never from PATH or the environment: what runs
// instead of us is what was installed with us.
std::string waylandProgramPath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::filesystem::path directory = self.parent_path();
    for (const auto& candidate :
         {directory / WaylandProgramName, directory / ".." / "veltarion" / WaylandProgramName}) {
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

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
    const std::string program = waylandProgramPath();
    if (program.empty()) return;
    std::vector<char*> arguments{const_cast<char*>(program.c_str())};
    for (char** argument = argv + 1; *argument != nullptr; ++argument) {
        arguments.push_back(*argument);
    }
    arguments.push_back(nullptr);
    ::execv(program.c_str(), arguments.data());
}

}  // namespace veltarion::platform::posix
