#include "platform/linux/wayland_handover.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/linux/program_handover.h"
#include "platform/linux/sibling_program.h"

namespace veltarion::platform::posix {

namespace {

// The compositor's socket as libwayland finds it: WAYLAND_DISPLAY itself when it is a path,
// else that name in XDG_RUNTIME_DIR.
std::filesystem::path compositorSocket(const char* display) {
    std::filesystem::path socket(display);
    if (socket.is_absolute()) return socket;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return {};
    return std::filesystem::path(runtime) / socket;
}

// Whether a compositor takes connections there. A socket file left by a compositor that
// has gone (one that crashed, a shell started from an old session) refuses them, and the
// program stays on X11. The connection is closed at once; a connect that would wait means
// a compositor whose queue of new clients is full, which listens all the same.
bool compositorListening(const char* display) {
    const std::string path = compositorSocket(display).string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    const bool accepted =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
        errno == EAGAIN || errno == EINPROGRESS;
    ::close(probe);
    return accepted;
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
    if (compositor == nullptr || *compositor == '\0' || !compositorListening(compositor)) return;
    // Beside the program in the build tree, in ../veltarion/ as installed.
    const std::string program =
        siblingProgramPath({"veltarion-wayland", "../veltarion/veltarion-wayland"});
    if (program.empty()) return;
    replaceProcessWith(program, argv);
}

}  // namespace veltarion::platform::posix
