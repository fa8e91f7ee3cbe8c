// The power source on Linux, for the X11 and the Wayland program alike: UPower's OnBattery on
// the system bus, asked once and then followed through its PropertiesChanged signal. The
// bus's answers are dispatched on a main context of our own, run without blocking whenever
// the program asks, so a frame never waits for the bus. No system bus or no UPower: mains.
#include <gio/gio.h>

#include "platform/platform.h"

namespace veltarion::platform {
namespace {

constexpr const char* UPowerName = "org.freedesktop.UPower";
constexpr const char* UPowerPath = "/org/freedesktop/UPower";
constexpr const char* UPowerInterface = "org.freedesktop.UPower";
constexpr const char* PropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* OnBatteryProperty = "OnBattery";
constexpr int FirstAnswerTimeoutMs = 5000;

struct PowerFollower {
    GMainContext* context = nullptr;
    bool onBattery = false;  // until UPower tells otherwise, and where there is none
};

void noteOnBattery(PowerFollower& follower, GVariant* value) {
    if (value != nullptr && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) {
        follower.onBattery = g_variant_get_boolean(value) != FALSE;
    }
}

void onPropertiesChanged(GDBusConnection* /*bus*/, const gchar* /*sender*/, const gchar* /*path*/,
                         const gchar* /*interface*/, const gchar* /*signal*/, GVariant* parameters,
                         gpointer data) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) return;
    GVariant* changed = g_variant_get_child_value(parameters, 1);
    GVariant* value = g_variant_lookup_value(changed, OnBatteryProperty, G_VARIANT_TYPE_BOOLEAN);
    noteOnBattery(*static_cast<PowerFollower*>(data), value);
    if (value != nullptr) g_variant_unref(value);
    g_variant_unref(changed);
}

// The answer comes before any change signalled after it: the subscription went out first.
void onFirstAnswer(GObject* bus, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
    if (reply == nullptr) {
        g_clear_error(&error);  // no UPower: mains
        return;
    }
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    noteOnBattery(*static_cast<PowerFollower*>(data), value);
    if (value != nullptr) g_variant_unref(value);
    g_variant_unref(reply);
}

// Kept for the process's life: the connection and the subscription stay with it. Answers
// come on the follower's context, which is the thread's default while each is asked.
void onBusConnected(GObject* /*source*/, GAsyncResult* result, gpointer data) {
    auto& follower = *static_cast<PowerFollower*>(data);
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_finish(result, &error);
    if (bus == nullptr) {
        g_clear_error(&error);  // no system bus: mains
        return;
    }
    g_main_context_push_thread_default(follower.context);
    g_dbus_connection_signal_subscribe(bus, UPowerName, PropertiesInterface, "PropertiesChanged",
                                       UPowerPath, UPowerInterface, G_DBUS_SIGNAL_FLAGS_NONE,
                                       &onPropertiesChanged, &follower, nullptr);
    g_dbus_connection_call(bus, UPowerName, UPowerPath, PropertiesInterface, "Get",
                           g_variant_new("(ss)", UPowerInterface, OnBatteryProperty),
                           G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
                           FirstAnswerTimeoutMs, nullptr, &onFirstAnswer, &follower);
    g_main_context_pop_thread_default(follower.context);
}

// Even the connection is made without waiting: a system bus that does not answer never holds
// up a frame.
void startFollowing(PowerFollower& follower) {
    follower.context = g_main_context_new();
    g_main_context_push_thread_default(follower.context);
    g_bus_get(G_BUS_TYPE_SYSTEM, nullptr, &onBusConnected, &follower);
    g_main_context_pop_thread_default(follower.context);
}

}  // namespace

PowerSource powerSource() {
    static PowerFollower follower;
    static const bool started = (startFollowing(follower), true);
    (void)started;
    while (g_main_context_iteration(follower.context, FALSE)) {
    }
    return follower.onBattery ? PowerSource::Battery : PowerSource::Mains;
}

}  // namespace veltarion::platform
