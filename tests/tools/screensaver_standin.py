#!/usr/bin/python3
"""A stand-in for the desktop's screen saver service, for tests on a private session bus.

    screensaver_standin.py LOG

Owns org.freedesktop.ScreenSaver on the session bus and answers Inhibit and UnInhibit at
/org/freedesktop/ScreenSaver, writing one line to LOG for each call:
"inhibit APPLICATION|REASON COOKIE" and "uninhibit COOKIE". Prints "ready" once the name
is held. Run it only on a private bus (dbus-run-session), never on a desktop's own.
"""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

INTERFACE = "org.freedesktop.ScreenSaver"


class ScreenSaver(dbus.service.Object):
    def __init__(self, bus, log_path):
        super().__init__(bus, "/org/freedesktop/ScreenSaver")
        self.log_path = log_path
        self.next_cookie = 41

    def log(self, line):
        with open(self.log_path, "a", encoding="utf-8") as log:
            log.write(line + "\n")

    @dbus.service.method(INTERFACE, in_signature="ss", out_signature="u")
    def Inhibit(self, application, reason):
        self.next_cookie += 1
        self.log(f"inhibit {application}|{reason} {self.next_cookie}")
        return dbus.UInt32(self.next_cookie)

    @dbus.service.method(INTERFACE, in_signature="u", out_signature="")
    def UnInhibit(self, cookie):
        self.log(f"uninhibit {int(cookie)}")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(INTERFACE, bus, do_not_queue=True)
    service = ScreenSaver(bus, sys.argv[1])
    print("ready", flush=True)
    try:
        GLib.MainLoop().run()
    except KeyboardInterrupt:
        pass
    del service, name
    return 0


if __name__ == "__main__":
    sys.exit(main())
