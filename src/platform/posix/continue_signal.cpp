#include "platform/posix/continue_signal.h"

#include <atomic>
#include <csignal>

namespace veltarion::platform::posix {
namespace {

std::atomic<bool> gContinued{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void onContinue(int /*signal*/) {
    gContinued.store(true);
}

}  // namespace

void noteContinueSignals() {
    struct sigaction action {};
    action.sa_handler = onContinue;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGCONT, &action, nullptr);
}

bool takeContinueNotice() {
    return gContinued.exchange(false);
}

}  // namespace veltarion::platform::posix
