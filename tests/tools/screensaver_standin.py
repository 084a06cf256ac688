#!/usr/bin/python3
"""A stand-in for the desktop's screen saver service, for tests on a private session bus.

    screensaver_standin.py LOG [--gnome]

Without --gnome it owns org.freedesktop.ScreenSaver (as KDE, Xfce and most desktops offer it)
and answers Inhibit and UnInhibit at /org/freedesktop/ScreenSaver; with --gnome it owns
org.gnome.SessionManager (as GNOME offers it) and answers Inhibit and Uninhibit at
/org/gnome/SessionManager. It writes one line to LOG for each call:
"inhibit APPLICATION|REASON COOKIE" ("inhibit APPLICATION|REASON|FLAGS COOKIE" for GNOME's,
FLAGS being the names of the inhibit flags joined by "+") and "uninhibit COOKIE".
Prints "ready" once the name is held. Run it only on a private bus (dbus-run-session, or a
test session of tests/desktops/session.sh), never on a desktop's own.
"""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

FREEDESKTOP = "org.freedesktop.ScreenSaver"
GNOME = "org.gnome.SessionManager"
GNOME_FLAGS = {1: "logout", 2: "switch-user", 4: "suspend", 8: "idle", 16: "automount"}


class Log:
    def __init__(self, path):
        self.path = path
        self.next_cookie = 41

    def write(self, line):
        with open(self.path, "a", encoding="utf-8") as log:
            log.write(line + "\n")

    def cookie(self):
        self.next_cookie += 1
        return self.next_cookie


class ScreenSaver(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/ScreenSaver")
        self.calls = log

    @dbus.service.method(FREEDESKTOP, in_signature="ss", out_signature="u")
    def Inhibit(self, application, reason):
        cookie = self.calls.cookie()
        self.calls.write(f"inhibit {application}|{reason} {cookie}")
        return dbus.UInt32(cookie)

    @dbus.service.method(FREEDESKTOP, in_signature="u", out_signature="")
    def UnInhibit(self, cookie):
        self.calls.write(f"uninhibit {int(cookie)}")


class SessionManager(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/org/gnome/SessionManager")
        self.calls = log

    @dbus.service.method(GNOME, in_signature="susu", out_signature="u")
    def Inhibit(self, application, toplevel_xid, reason, flags):
        cookie = self.calls.cookie()
        names = "+".join(name for bit, name in sorted(GNOME_FLAGS.items()) if int(flags) & bit)
        self.calls.write(f"inhibit {application}|{reason}|{names} {cookie}")
        return dbus.UInt32(cookie)

    @dbus.service.method(GNOME, in_signature="u", out_signature="")
    def Uninhibit(self, cookie):
        self.calls.write(f"uninhibit {int(cookie)}")


def main():
    args = sys.argv[1:]
    gnome = "--gnome" in args
    args = [a for a in args if a != "--gnome"]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    log = Log(args[0])
    name = dbus.service.BusName(GNOME if gnome else FREEDESKTOP, bus, do_not_queue=True)
    service = SessionManager(bus, log) if gnome else ScreenSaver(bus, log)
    print("ready", flush=True)
    try:
        GLib.MainLoop().run()
    except KeyboardInterrupt:
        pass
    del service, name
    return 0


if __name__ == "__main__":
    sys.exit(main())
