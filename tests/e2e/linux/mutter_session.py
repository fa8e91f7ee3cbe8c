"""What a test asks of a running mutter through its D-Bus interfaces, on the session bus of
DBUS_SESSION_BUS_ADDRESS (mutter ends a session when the connection that made it closes).

Usage: mutter_session.py input               a remote-desktop session whose keyboard and
                                             pointer stay while it runs, as plugged-in ones
                                             would: prints "ready" once they are there, then
                                             for each line "key" on standard input presses and
                                             releases the space key, for "button" the left
                                             mouse button, for "motion" moves the pointer
                                             there and back; ends at the end of the input
       mutter_session.py shot MONITOR FILE   one frame of the monitor (its connector name, as
                                             DisplayConfig lists it) as a PNG, recorded
                                             through the ScreenCast interface and PipeWire"""

import subprocess
import sys

from gi.repository import Gio, GLib

BUS_NAME = "org.gnome.Mutter"
KEY_SPACE = 57  # evdev key codes, as NotifyKeyboardKeycode takes them
BUTTON_LEFT = 0x110
CALL_TIMEOUT_MS = 30000
STREAM_SECONDS = 30
FRAME_SECONDS = 60


def call(bus, service, path, interface, method, arguments=None, reply=None):
    result = bus.call_sync(service, path, interface, method, arguments,
                           GLib.VariantType(reply) if reply else None,
                           Gio.DBusCallFlags.NONE, CALL_TIMEOUT_MS, None)
    return result.unpack() if result is not None else None


def remote_input(bus):
    """Starts a remote-desktop session and answers the lines of standard input."""
    service = f"{BUS_NAME}.RemoteDesktop"
    (session,) = call(bus, service, "/org/gnome/Mutter/RemoteDesktop",
                      "org.gnome.Mutter.RemoteDesktop", "CreateSession", None, "(o)")
    interface = "org.gnome.Mutter.RemoteDesktop.Session"

    def notify(method, arguments):
        call(bus, service, session, interface, method, arguments)

    notify("Start", None)
    # The pointer comes with its first event: a move by nothing brings it now.
    notify("NotifyPointerMotionRelative", GLib.Variant("(dd)", (0.0, 0.0)))
    print("ready", flush=True)
    actions = {"key": ("NotifyKeyboardKeycode", "(ub)", KEY_SPACE),
               "button": ("NotifyPointerButton", "(ib)", BUTTON_LEFT)}
    for line in sys.stdin:
        if line.strip() == "motion":
            for step in ((30.0, 20.0), (-30.0, -20.0)):
                notify("NotifyPointerMotionRelative", GLib.Variant("(dd)", step))
        else:
            method, signature, code = actions[line.strip()]
            for pressed in (True, False):
                notify(method, GLib.Variant(signature, (code, pressed)))
        print("done", flush=True)
    notify("Stop", None)


def stream_node(bus, monitor):
    """Starts a screen-cast session recording `monitor`; returns its PipeWire node id."""
    service = f"{BUS_NAME}.ScreenCast"
    (session,) = call(bus, service, "/org/gnome/Mutter/ScreenCast", "org.gnome.Mutter.ScreenCast",
                      "CreateSession", GLib.Variant("(a{sv})", ({},)), "(o)")
    (stream,) = call(bus, service, session, "org.gnome.Mutter.ScreenCast.Session",
                     "RecordMonitor", GLib.Variant("(sa{sv})", (monitor, {})), "(o)")
    loop = GLib.MainLoop()
    node = []

    def added(_bus, _sender, _path, _interface, _signal, parameters):
        node.append(parameters.unpack()[0])
        loop.quit()
    bus.signal_subscribe(service, "org.gnome.Mutter.ScreenCast.Stream", "PipeWireStreamAdded",
                         stream, None, Gio.DBusSignalFlags.NONE, added)
    call(bus, service, session, "org.gnome.Mutter.ScreenCast.Session", "Start")
    GLib.timeout_add_seconds(STREAM_SECONDS, loop.quit)
    loop.run()
    if not node:
        raise SystemExit("mutter announced no PipeWire stream")
    return node[0]


def shot(bus, monitor, target):
    node = stream_node(bus, monitor)
    subprocess.run(["gst-launch-1.0", "-q", "pipewiresrc", f"path={node}", "num-buffers=1",
                    "!", "videoconvert", "!", "pngenc", "!", "filesink", f"location={target}"],
                   check=True, timeout=FRAME_SECONDS)


def main(arguments):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    if arguments[0] == "input":
        remote_input(bus)
    elif arguments[0] == "shot":
        shot(bus, arguments[1], arguments[2])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
