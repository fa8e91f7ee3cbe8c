#include "idle_hook/gnome_bus_calls.h"

#include <cstring>
#include <memory>

namespace veltarion::idle_hook {
namespace {

constexpr int CallTimeoutMilliseconds = 10000;
constexpr guint32 IdleInhibitFlag = 8;
// RequestName's flag and answer, as the bus daemon numbers them: ask without queueing, and
// "this connection now owns the name".
constexpr guint32 DoNotQueue = 4;
constexpr guint32 PrimaryOwner = 1;

struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
using Reply = std::unique_ptr<GVariant, VariantUnref>;

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

struct CallResult {
    Reply reply;
    std::unique_ptr<GError, ErrorFree> error;
};

// Never starts a service that is not running: the hook only talks to a live session.
CallResult call(GDBusConnection* bus, const char* name, const char* path, const char* interface,
                const char* method, GVariant* parameters, const char* replyType) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, name, path, interface, method, parameters, G_VARIANT_TYPE(replyType),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, CallTimeoutMilliseconds, nullptr, &error);
    return {Reply(reply), std::unique_ptr<GError, ErrorFree>(error)};
}

std::string describe(const char* method, GError* error) {
    g_dbus_error_strip_remote_error(error);
    return std::string(method) + ": " + error->message;
}

template <typename Value>
BusAnswer<Value> idleMonitorCall(GDBusConnection* bus, const char* method, GVariant* parameters,
                                 const char* replyType) {
    const CallResult result = call(bus, IdleMonitorName, IdleMonitorPath, IdleMonitorInterface,
                                   method, parameters, replyType);
    if (result.error) return describe(method, result.error.get());
    Value value{};
    g_variant_get(result.reply.get(), replyType, &value);
    return value;
}

}  // namespace

BusAnswer<std::uint32_t> addIdleWatch(GDBusConnection* bus, std::uint64_t milliseconds) {
    return idleMonitorCall<guint32>(
        bus, "AddIdleWatch", g_variant_new("(t)", static_cast<guint64>(milliseconds)), "(u)");
}

BusAnswer<std::uint32_t> addUserActiveWatch(GDBusConnection* bus) {
    return idleMonitorCall<guint32>(bus, "AddUserActiveWatch", nullptr, "(u)");
}

BusAnswer<std::uint64_t> idleMilliseconds(GDBusConnection* bus) {
    return idleMonitorCall<guint64>(bus, "GetIdletime", nullptr, "(t)");
}

BusAnswer<Inhibition> idleInhibition(GDBusConnection* bus) {
    const CallResult result = call(bus, "org.gnome.SessionManager", "/org/gnome/SessionManager",
                                   "org.gnome.SessionManager", "IsInhibited",
                                   g_variant_new("(u)", IdleInhibitFlag), "(b)");
    if (result.error) {
        // No session manager on the bus: nothing there can inhibit idle.
        if (g_error_matches(result.error.get(), G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
            g_error_matches(result.error.get(), G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER)) {
            return Inhibition::NoSessionManager;
        }
        return describe("IsInhibited", result.error.get());
    }
    gboolean inhibited = FALSE;
    g_variant_get(result.reply.get(), "(b)", &inhibited);
    return inhibited ? Inhibition::Inhibited : Inhibition::Free;
}

BusAnswer<bool> ownIdleHookName(GDBusConnection* bus) {
    const CallResult result =
        call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
             "RequestName", g_variant_new("(su)", IdleHookBusName, DoNotQueue), "(u)");
    if (result.error) return describe("RequestName", result.error.get());
    guint32 answer = 0;
    g_variant_get(result.reply.get(), "(u)", &answer);
    return answer == PrimaryOwner;
}

}  // namespace veltarion::idle_hook
