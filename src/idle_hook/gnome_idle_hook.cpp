#include "idle_hook/gnome_idle_hook.h"

#include <gio/gio.h>
#include <glib-unix.h>

#include <csignal>
#include <string>
#include <variant>

#include "idle_hook/gnome_bus_calls.h"
#include "idle_hook/idle_hook_states.h"
#include "idle_hook/screensaver_process.h"
#include "platform/posix/sibling_program.h"
#include "platform/standard_error.h"

namespace veltarion::idle_hook {
namespace {

constexpr int Failure = 1;

int complain(const std::string& problem) {
    platform::sayOnStandardErrorAs(IdleHookProgramName, problem);
    return Failure;
}

class GnomeIdleHook {
  public:
    GnomeIdleHook(GDBusConnection* bus, std::string screensaver, std::uint32_t idleSeconds)
        : bus_(bus),
          idleSeconds_(idleSeconds),
          screensaver_(std::move(screensaver), [this] { screensaverEnded(); }) {}

    int run() {
        loop_ = g_main_loop_new(nullptr, FALSE);
        g_signal_connect(bus_, "closed", G_CALLBACK(onBusClosed), this);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            g_unix_signal_add(signal, onEndingSignal, this);
        }
        // Subscribed before any watch is added, so that no fire can come unheard.
        subscription_ = g_dbus_connection_signal_subscribe(
            bus_, IdleMonitorName, IdleMonitorInterface, "WatchFired", IdleMonitorPath, nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE, onWatchFired, this, nullptr);
        // Its first answer tells whether GNOME's idle monitor is there at all.
        nameWatch_ =
            g_bus_watch_name_on_connection(bus_, IdleMonitorName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                           onMonitorAppeared, onMonitorVanished, this, nullptr);
        g_main_loop_run(loop_);
        g_bus_unwatch_name(nameWatch_);
        g_dbus_connection_signal_unsubscribe(bus_, subscription_);
        g_main_loop_unref(loop_);
        return exitCode_;
    }

  private:
    void end(int code) {
        exitCode_ = code;
        g_main_loop_quit(loop_);
    }

    void monitorAppeared() {
        monitorSeen_ = true;
        const BusAnswer<std::uint32_t> watch =
            addIdleWatch(bus_, std::uint64_t{idleSeconds_} * 1000);
        if (const auto* problem = std::get_if<std::string>(&watch)) {
            end(complain(*problem));
            return;
        }
        idleWatch_ = std::get<std::uint32_t>(watch);
    }

    void monitorVanished() {
        if (!monitorSeen_) {
            end(complain(
                "GNOME's idle monitor (org.gnome.Mutter.IdleMonitor) is not on the session "
                "bus: outside GNOME, start veltarion /s from swayidle (Wayland) or xscreensaver "
                "(X11)"));
            return;
        }
        // GNOME's compositor has gone: the session is over.
        end(0);
    }

    void watchFired(std::uint32_t id) {
        if (id != 0 && id == activeWatch_) {
            activeWatch_ = 0;  // a user-active watch fires once
            handle(IdleHookEvent::UserActive);
        } else if (id != 0 && id == idleWatch_) {
            handle(idleEvent());
        }
    }

    // Asked again at every fire: inhibitors come and go within an idle period.
    IdleHookEvent idleEvent() {
        const BusAnswer<Inhibition> answer = idleInhibition(bus_);
        if (const auto* problem = std::get_if<std::string>(&answer)) {
            // When it cannot be told, the user's video is worth more than the flight.
            complain(*problem + "; taking idle as inhibited");
            return IdleHookEvent::IdleButInhibited;
        }
        return std::get<Inhibition>(answer) == Inhibition::Inhibited
                   ? IdleHookEvent::IdleButInhibited
                   : IdleHookEvent::IdleAndFree;
    }

    void screensaverEnded() {
        // The watch goes in before the idle time is read: activity after the read then fires
        // it, and activity before it shows in the idle time.
        watchForActivity();
        const gint64 ranMicroseconds = g_get_monotonic_time() - startedAt_;
        const BusAnswer<std::uint64_t> idle = idleMilliseconds(bus_);
        if (const auto* problem = std::get_if<std::string>(&idle)) {
            complain(*problem);
            handle(IdleHookEvent::EndedWithoutActivity);
            return;
        }
        handle(screensaverEnd(std::get<std::uint64_t>(idle),
                              static_cast<std::uint64_t>(ranMicroseconds / 1000)));
    }

    void handle(IdleHookEvent event) {
        const IdleHookStep step = nextIdleHookStep(state_, event);
        state_ = step.state;
        switch (step.action) {
            case IdleHookAction::Nothing:
                break;
            case IdleHookAction::WatchForActivity:
                watchForActivity();
                break;
            case IdleHookAction::StartScreensaver:
                startedAt_ = g_get_monotonic_time();
                // One that cannot start waits, like one that ended, for the user's next
                // activity and idle period: never a loop of attempts.
                if (!screensaver_.start()) handle(IdleHookEvent::EndedWithoutActivity);
                break;
        }
    }

    void watchForActivity() {
        if (activeWatch_ != 0) return;  // one watch at a time is enough
        const BusAnswer<std::uint32_t> watch = addUserActiveWatch(bus_);
        if (const auto* problem = std::get_if<std::string>(&watch)) {
            complain(*problem);
            return;
        }
        activeWatch_ = std::get<std::uint32_t>(watch);
    }

    static void onBusClosed(GDBusConnection*, gboolean, GError*, gpointer self) {
        static_cast<GnomeIdleHook*>(self)->end(0);
    }

    static gboolean onEndingSignal(gpointer self) {
        static_cast<GnomeIdleHook*>(self)->end(0);
        return G_SOURCE_CONTINUE;
    }

    static void onMonitorAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer self) {
        static_cast<GnomeIdleHook*>(self)->monitorAppeared();
    }

    static void onMonitorVanished(GDBusConnection*, const gchar*, gpointer self) {
        static_cast<GnomeIdleHook*>(self)->monitorVanished();
    }

    static void onWatchFired(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                             const gchar*, GVariant* parameters, gpointer self) {
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(u)"))) return;
        guint32 id = 0;
        g_variant_get(parameters, "(u)", &id);
        static_cast<GnomeIdleHook*>(self)->watchFired(id);
    }

    GDBusConnection* bus_;
    std::uint32_t idleSeconds_;
    ScreensaverProcess screensaver_;
    GMainLoop* loop_ = nullptr;
    guint subscription_ = 0;
    guint nameWatch_ = 0;
    bool monitorSeen_ = false;
    std::uint32_t idleWatch_ = 0;
    std::uint32_t activeWatch_ = 0;
    IdleHookState state_ = IdleHookState::Armed;
    gint64 startedAt_ = 0;
    int exitCode_ = 0;
};

}  // namespace

int runGnomeIdleHook(std::uint32_t idleSeconds) {
    const std::string screensaver = platform::posix::siblingProgramPath({"veltarion"});
    if (screensaver.empty()) return complain("no veltarion program beside this one");

    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        const std::string problem = std::string("no session bus: ") + error->message;
        g_error_free(error);
        return complain(problem);
    }
    // The bus going away ends the session and this program with it, with 0.
    g_dbus_connection_set_exit_on_close(bus, FALSE);

    int code = 0;
    const BusAnswer<bool> owned = ownIdleHookName(bus);
    if (const auto* problem = std::get_if<std::string>(&owned)) {
        code = complain(*problem);
    } else if (!std::get<bool>(owned)) {
        platform::sayOnStandardErrorAs(IdleHookProgramName, "already running in this session");
    } else {
        code = GnomeIdleHook(bus, screensaver, idleSeconds).run();
    }
    g_object_unref(bus);
    return code;
}

}  // namespace veltarion::idle_hook
