#include "idle_hook/screensaver_process.h"

#include <sys/wait.h>

#include <string>
#include <utility>

#include "platform/standard_error.h"

namespace veltarion::idle_hook {

ScreensaverProcess::ScreensaverProcess(std::string program, std::function<void()> ended)
    : program_(std::move(program)), ended_(std::move(ended)) {}

ScreensaverProcess::~ScreensaverProcess() {
    if (watch_ != 0) g_source_remove(watch_);
}

bool ScreensaverProcess::start() {
    char screensaverSwitch[] = "/s";
    char* arguments[] = {program_.data(), screensaverSwitch, nullptr};
    GPid pid = 0;
    GError* error = nullptr;
    // GLib closes every other descriptor in the child: the bus connection stays ours.
    if (!g_spawn_async(nullptr, arguments, nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr,
                       &pid, &error)) {
        platform::sayOnStandardErrorAs(IdleHookProgramName,
                                       "cannot start " + program_ + ": " + error->message);
        g_error_free(error);
        return false;
    }
    watch_ = g_child_watch_add(pid, onExit, this);
    return true;
}

void ScreensaverProcess::onExit(GPid pid, gint status, gpointer self) {
    auto* process = static_cast<ScreensaverProcess*>(self);
    process->watch_ = 0;  // a child watch source removes itself after its one call
    g_spawn_close_pid(pid);
    // The screensaver ends with 0 however the user ends it: anything else is worth a line.
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        platform::sayOnStandardErrorAs(
            IdleHookProgramName,
            "the screensaver ended with exit code " + std::to_string(WEXITSTATUS(status)));
    } else if (WIFSIGNALED(status)) {
        platform::sayOnStandardErrorAs(IdleHookProgramName, "the screensaver was ended by signal " +
                                                                std::to_string(WTERMSIG(status)));
    }
    process->ended_();
}

}  // namespace veltarion::idle_hook
