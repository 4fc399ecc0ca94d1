#!/usr/bin/python3
"""What a screen reader sees of one running program, read from the accessibility bus.

  accessible_tree.py enable
      Turns the screen reader flag of the session on, as a screen reader does when it starts, so
      that programs started from now on offer their controls on the accessibility bus.
  accessible_tree.py dump PID [SECONDS]
      Waits up to SECONDS (10) for the program with process id PID to offer a window, then prints
      every accessible object of it, one a line:
        index TAB parent index TAB role TAB name TAB x y width height TAB states (comma separated)
          TAB the name of the label that names it (its "labelled by" relation), or nothing
      Backslashes, tabs and line breaks of a name are written as \\\\, \\t, \\n and \\r.
  accessible_tree.py activate PID ROLE NAME
      Carries out the first action (a click) of the object of that role and name.

Exits with 1, and a line on standard error, when the program or the object is not there.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402


def enable():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync(
        "org.a11y.Bus",
        "/org/a11y/bus",
        "org.freedesktop.DBus.Properties",
        "Set",
        GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled", GLib.Variant("b", True))),
        None,
        Gio.DBusCallFlags.NONE,
        5000,
        None,
    )


def application(pid, seconds):
    deadline = time.monotonic() + seconds
    while True:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_process_id() == pid and app.get_child_count() > 0:
                    return app
            except GLib.Error:
                pass  # an application that went away while being asked
        if time.monotonic() >= deadline:
            sys.exit(f"no application with process id {pid} on the accessibility bus")
        time.sleep(0.1)


def walk(node, parent, rows):
    index = len(rows)
    rows.append((node, parent))
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, index, rows)


def escaped(text):
    return (text or "").replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def label_of(node):
    try:
        for relation in node.get_relation_set():
            labels = relation.get_relation_type() == Atspi.RelationType.LABELLED_BY
            if labels and relation.get_n_targets() > 0:
                return relation.get_target(0).get_name()
    except GLib.Error:
        pass
    return ""


def describe(node):
    try:
        box = node.get_extents(Atspi.CoordType.SCREEN)
        extents = f"{box.x} {box.y} {box.width} {box.height}"
    except GLib.Error:
        extents = "0 0 0 0"
    states = node.get_state_set().get_states()
    state_names = ",".join(sorted(Atspi.StateType(s).value_nick for s in states))
    label = escaped(label_of(node))
    return f"{node.get_role_name()}\t{escaped(node.get_name())}\t{extents}\t{state_names}\t{label}"


def dump(pid, seconds):
    rows = []
    walk(application(pid, seconds), -1, rows)
    for index, (node, parent) in enumerate(rows):
        print(f"{index}\t{parent}\t{describe(node)}")


def activate(pid, role, name):
    rows = []
    walk(application(pid, 10), -1, rows)
    for node, _ in rows:
        if node.get_role_name() == role and node.get_name() == name:
            if node.get_n_actions() == 0:
                sys.exit(f"{role} '{name}' has no action")
            # The action may open a modal box, which holds the answer back until it closes: it is
            # sent without waiting.
            Atspi.set_timeout(500, -1)
            try:
                node.do_action(0)
            except GLib.Error:
                pass
            return
    sys.exit(f"no {role} named '{name}'")


def main(args):
    if args[:1] == ["enable"]:
        enable()
    elif len(args) in (2, 3) and args[0] == "dump":
        dump(int(args[1]), float(args[2]) if len(args) == 3 else 10.0)
    elif len(args) == 4 and args[0] == "activate":
        activate(int(args[1]), args[2], args[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
