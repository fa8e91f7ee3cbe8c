// veltarion-idle [SECONDS]: the screensaver hook of a GNOME session. After SECONDS (600 when
// not given) of the user's idle time it starts the screensaver installed beside it.
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>

#include "idle_hook/idle_hook_states.h"
#include "idle_hook/gnome_idle_hook.h"

namespace {

constexpr int UsageError = 2;

void printUsage(std::FILE* stream) {
    std::fprintf(stream,
                 "usage: veltarion-idle [SECONDS]\n"
                 "Starts the screensaver veltarion /s in a GNOME session once the user has been "
                 "idle for SECONDS\n(a whole number from 1 to %u; %u when not given).\n",
                 veltarion::idle_hook::LongestIdleSeconds,
                 veltarion::idle_hook::DefaultIdleSeconds);
}

}  // namespace

int main(int argc, char** argv) {
    const std::span<const char* const> arguments(argv + 1,
                                                 static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
    if (arguments.size() == 1 && std::strcmp(arguments[0], "--help") == 0) {
        printUsage(stdout);
        return 0;
    }
    const std::optional<std::uint32_t> seconds = veltarion::idle_hook::parseIdleSeconds(arguments);
    if (!seconds) {
        printUsage(stderr);
        return UsageError;
    }
    return veltarion::idle_hook::runGnomeIdleHook(*seconds);
}
