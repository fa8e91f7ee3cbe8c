#!/usr/bin/python3
"""A stand-in for GNOME's session manager on a private session bus (gnome-session itself
needs a whole GNOME session): it owns org.gnome.SessionManager and answers IsInhibited,
holding the idle inhibitor (flag 8) while told to.

Reads lines on standard input: "inhibit" takes the idle inhibitor, "release" lets it go.
Writes one line per event on standard output: "ready" once it owns the name, and
"IsInhibited FLAGS -> true|false" for every question asked. Run with Debian's python3
(PyGObject)."""

import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.gnome.SessionManager">
    <method name="IsInhibited">
      <arg type="u" name="flags" direction="in"/>
      <arg type="b" name="is_inhibited" direction="out"/>
    </method>
  </interface>
</node>
"""
IDLE = 8
held = 0


def say(line):
    print(line, flush=True)


def on_call(connection, sender, path, interface, method, parameters, invocation):
    flags = parameters.unpack()[0]
    answer = bool(held & flags)
    say(f"IsInhibited {flags} -> {'true' if answer else 'false'}")
    invocation.return_value(GLib.Variant("(b)", (answer,)))


def on_line(channel, condition):
    global held
    line = channel.readline()
    if not line:
        loop.quit()
        return False
    word = line.strip()
    if word == "inhibit":
        held |= IDLE
    elif word == "release":
        held &= ~IDLE
    say(f"held {held}")
    return True


def on_bus(connection, name):
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    connection.register_object("/org/gnome/SessionManager", node.interfaces[0], on_call)


loop = GLib.MainLoop()
Gio.bus_own_name(Gio.BusType.SESSION, "org.gnome.SessionManager", Gio.BusNameOwnerFlags.NONE,
                 on_bus, lambda connection, name: say("ready"), lambda *args: loop.quit())
GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                  GLib.IOCondition.IN | GLib.IOCondition.HUP, on_line)
loop.run()
