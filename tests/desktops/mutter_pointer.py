#!/usr/bin/python3
"""Moves and presses the pointer as a user's mouse would, through mutter's remote desktop
service on the session bus (org.gnome.Mutter.RemoteDesktop).

    mutter_pointer.py STEP...

STEP is "move X Y" (to screen position X,Y), "down" or "up" (the left button) or
"sleep SECONDS". On mutter's Wayland session input from XWayland's XTEST reaches the X11
clients only, never the compositor: a window move that mutter runs follows this input alone.
"""
import sys
import time

import dbus

SERVICE = "org.gnome.Mutter.RemoteDesktop"
LEFT_BUTTON = 0x110  # BTN_LEFT


def main():
    steps = sys.argv[1:]
    bus = dbus.SessionBus()
    desktop = bus.get_object(SERVICE, "/org/gnome/Mutter/RemoteDesktop")
    path = desktop.CreateSession(dbus_interface=SERVICE)
    session = dbus.Interface(bus.get_object(SERVICE, path), SERVICE + ".Session")
    session.Start()
    at = None
    try:
        while steps:
            step = steps.pop(0)
            if step == "move":
                x, y = float(steps.pop(0)), float(steps.pop(0))
                if at is None:
                    # Relative motion alone needs no screen stream: from the corner, where the
                    # pointer stops, it lands exactly.
                    session.NotifyPointerMotionRelative(dbus.Double(-100000), dbus.Double(-100000))
                    at = (0.0, 0.0)
                session.NotifyPointerMotionRelative(dbus.Double(x - at[0]), dbus.Double(y - at[1]))
                at = (x, y)
            elif step in ("down", "up"):
                session.NotifyPointerButton(dbus.Int32(LEFT_BUTTON), dbus.Boolean(step == "down"))
            elif step == "sleep":
                time.sleep(float(steps.pop(0)))
            else:
                print(__doc__, file=sys.stderr)
                return 2
    finally:
        session.Stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
