#include "platform/linux/end_signals.h"

#include <atomic>
#include <csignal>

#include <unistd.h>

#include "platform/platform.h"

namespace veltarion::platform {
namespace {

// Lock-free atomics: the only shared state a signal handler may touch.
std::atomic<bool> gLoopWatching{false};
std::atomic<bool> gEndRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void onTerminationSignal(int /*signal*/) {
    if (!gLoopWatching.load() || gEndRequested.exchange(true)) {
        ::_exit(0);  // async-signal-safe; exit() is not
    }
}

}  // namespace

namespace posix {

void endOnTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace posix

bool endRequested() {
    gLoopWatching.store(true);
    return gEndRequested.load();
}

}  // namespace veltarion::platform
