// Opens a web address with the desktop's handler, xdg-open, started directly (no shell), so
// the address is one argument whatever characters it holds.
#include <thread>

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include "platform/platform.h"

extern char** environ;

namespace veltarion::platform {

void openWebAddress(const char* address, void* /*owner*/) {
    // An address that starts with '-' would be read by xdg-open as an option.
    if (address == nullptr || address[0] == '\0' || address[0] == '-') {
        return;
    }
    char program[] = "xdg-open";
    char* const arguments[] = {program, const_cast<char*>(address), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) != 0) {
        return;
    }
    // Reap it in the background so it leaves no zombie and the caller never waits on it.
    std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
}

}  // namespace veltarion::platform
