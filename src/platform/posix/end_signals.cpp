#include "platform/posix/end_signals.h"

#include <atomic>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace veltarion::platform::posix {
namespace {

// Lock-free atomics: the only shared state a signal handler may touch. The descriptors are
// made once and never closed, so a handler never writes to a reused number.
std::atomic<bool> gEndRequested{false};
std::atomic<bool> gWatcherTakesEnd{false};
std::atomic<int> gEndRequestWriter{-1};
int gEndRequestReader = -1;
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

constexpr int EndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGUSR1};

// The flag is set before the watcher is asked: a watcher that gives the ending back after
// the handler found it taking it still sees the flag (giveBackEndRequests).
void onEndingSignal(int /*signal*/) {
    if (gEndRequested.exchange(true) || !gWatcherTakesEnd.load()) {
        endProcessNow();  // a second signal never waits for the watcher either
    }
    const char request = 1;
    if (::write(gEndRequestWriter.load(), &request, 1) != 1) {
        endProcessNow();
    }
}

// A handler rather than SIG_IGN: a program started later gets the default action back.
void onIgnoredSignal(int /*signal*/) {}

void install(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

void endOnTerminationSignals() {
    sigset_t handled;
    sigemptyset(&handled);
    for (const int signal : EndingSignals) {
        install(signal, onEndingSignal);
        sigaddset(&handled, signal);
    }
    install(SIGUSR2, onIgnoredSignal);
    sigaddset(&handled, SIGUSR2);
    // A write to an X server that has gone then fails instead of killing the process, and
    // the lost connection ends it with exit code 0 (x11_errors.h).
    install(SIGPIPE, onIgnoredSignal);
    // Its handler comes later (continue_signal.h); blocked, it would never run.
    sigaddset(&handled, SIGCONT);
    // A daemon may start its hacks with these blocked; the process must still hear them.
    ::pthread_sigmask(SIG_UNBLOCK, &handled, nullptr);
}

int takeEndRequests() {
    if (gEndRequestReader < 0) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
            return -1;
        }
        gEndRequestReader = ends[0];
        gEndRequestWriter.store(ends[1]);
    }
    gWatcherTakesEnd.store(true);
    return gEndRequestReader;
}

bool giveBackEndRequests() {
    gWatcherTakesEnd.store(false);
    return gEndRequested.load();
}

void endProcessNow() {
    ::_exit(0);
}

}  // namespace veltarion::platform::posix
