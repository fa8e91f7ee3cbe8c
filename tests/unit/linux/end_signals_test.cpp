// The ending signals on Linux, each case in a process of its own (the handlers and the
// signal mask are the process's): SIGCONT and the ending signals are unblocked at start, and
// an ending taken over waits in its descriptor for whoever took it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include "platform/posix/end_signals.h"

namespace veltarion::platform::posix {
namespace {

constexpr int Passed = 7;

// Started with every one of them blocked, as a daemon may start its hacks.
void unblocksWhatItMustHear() {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2, SIGCONT})
        sigaddset(&blocked, signal);
    ::pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    endOnTerminationSignals();
    sigset_t now;
    ::pthread_sigmask(SIG_BLOCK, nullptr, &now);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2, SIGCONT})
        if (sigismember(&now, signal) == 1) std::_Exit(signal);
    std::_Exit(Passed);
}

TEST(EndSignals, TheEndingSignalsAndSigcontAreUnblockedAtStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(unblocksWhatItMustHear(), ::testing::ExitedWithCode(Passed), "");
}

bool readable(int descriptor) {
    pollfd wait{descriptor, POLLIN, 0};
    return ::poll(&wait, 1, 0) == 1 && (wait.revents & POLLIN) != 0;
}

// Taken before the watcher exists: the signal does not end the process, it waits in the
// descriptor; given back, the ending asked for is reported.
void signalWaitsForTheWatcher() {
    endOnTerminationSignals();
    const int requests = takeEndRequests();
    if (requests < 0) std::_Exit(1);
    if (readable(requests)) std::_Exit(2);
    std::raise(SIGTERM);
    if (!readable(requests)) std::_Exit(3);
    if (!giveBackEndRequests()) std::_Exit(4);
    std::_Exit(Passed);
}

TEST(EndSignals, AnEndingTakenOverWaitsInItsDescriptorUntilTheWatcherReadsIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(signalWaitsForTheWatcher(), ::testing::ExitedWithCode(Passed), "");
}

// xsecurelock's SIGUSR2 and the SIGPIPE of a write to a lost X server leave it running.
void ignoredSignalsLeaveItRunning() {
    endOnTerminationSignals();
    std::raise(SIGUSR2);
    std::raise(SIGPIPE);
    std::_Exit(Passed);
}

TEST(EndSignals, SigusrTwoAndSigpipeLeaveItRunning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ignoredSignalsLeaveItRunning(), ::testing::ExitedWithCode(Passed), "");
}

// Given back without an ending asked for, a later signal ends the process at once, exit 0.
void signalAfterGivingBackEnds() {
    endOnTerminationSignals();
    if (takeEndRequests() < 0) std::_Exit(1);
    if (giveBackEndRequests()) std::_Exit(2);
    std::raise(SIGUSR1);
    std::_Exit(3);
}

TEST(EndSignals, GivenBackTheSignalsEndTheProcessThemselves) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(signalAfterGivingBackEnds(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace veltarion::platform::posix
