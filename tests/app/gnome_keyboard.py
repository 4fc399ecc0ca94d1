#!/usr/bin/env python3
"""A virtual keyboard on a GNOME (mutter) session, through mutter's RemoteDesktop D-Bus API.

A headless mutter has no keyboard, and GNOME hands the clipboard only to a client with keyboard
focus: this adds one for as long as this program runs. It prints "ready" once the keyboard exists,
then reads one key combination a line from standard input ("F5", "ctrl+c", "shift+Tab"), presses
it and prints "ok". Run it with DBUS_SESSION_BUS_ADDRESS set to mutter's session bus.
"""
import sys

from gi.repository import Gio, GLib

KEYSYMS = {
    "ctrl": 0xFFE3, "shift": 0xFFE1, "alt": 0xFFE9,
    "Tab": 0xFF09, "Up": 0xFF52, "Down": 0xFF54, "Return": 0xFF0D, "Escape": 0xFF1B,
    "F4": 0xFFC1, "F5": 0xFFC2,
}
SERVICE = "org.gnome.Mutter.RemoteDesktop"


def keysym(name):
    return KEYSYMS[name] if name in KEYSYMS else ord(name)


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    desktop = Gio.DBusProxy.new_sync(bus, 0, None, SERVICE, "/org/gnome/Mutter/RemoteDesktop", SERVICE, None)
    path = desktop.call_sync("CreateSession", None, 0, -1, None).unpack()[0]
    session = Gio.DBusProxy.new_sync(bus, 0, None, SERVICE, path, SERVICE + ".Session", None)
    session.call_sync("Start", None, 0, -1, None)

    def key(name, pressed):
        session.call_sync("NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym(name), pressed)), 0, -1, None)

    # The first key makes the keyboard; a pointer motion makes the pointer.
    key("shift", True)
    key("shift", False)
    session.call_sync("NotifyPointerMotionRelative", GLib.Variant("(dd)", (1.0, 1.0)), 0, -1, None)
    print("ready", flush=True)
    for line in sys.stdin:
        names = line.strip().split("+")
        if not names[0]:
            continue
        for name in names:
            key(name, True)
        for name in reversed(names):
            key(name, False)
        # A round trip, so the keys are handled before the caller goes on.
        bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId",
                      None, None, 0, -1, None)
        print("ok", flush=True)
    session.call_sync("Stop", None, 0, -1, None)


if __name__ == "__main__":
    main()
