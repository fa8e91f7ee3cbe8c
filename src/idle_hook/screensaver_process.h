// The screensaver that the GNOME idle hook starts: one process, watched from GLib's main
// loop until it ends.
#pragma once

#include <glib.h>

#include <functional>
#include <string>
#include <string_view>

namespace veltarion::idle_hook {

// The idle hook's lines on standard error begin with it.
inline constexpr std::string_view IdleHookProgramName = "veltarion-idle";

class ScreensaverProcess {
  public:
    // `ended` runs on the main loop once the process has ended.
    ScreensaverProcess(std::string program, std::function<void()> ended);
    ScreensaverProcess(const ScreensaverProcess&) = delete;
    ScreensaverProcess& operator=(const ScreensaverProcess&) = delete;
    ~ScreensaverProcess();

    // Starts `program /s` (never through PATH) with this process's environment. False, with
    // one line on standard error, when it cannot start; `ended` is not called then.
    bool start();
    bool running() const { return watch_ != 0; }

  private:
    static void onExit(GPid pid, gint status, gpointer self);

    std::string program_;
    std::function<void()> ended_;
    guint watch_ = 0;
};

}  // namespace veltarion::idle_hook
