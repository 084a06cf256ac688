#!/usr/bin/python3
"""A stand-in for the desktop portal, for tests on a private session bus.

    portal_standin.py LOG [--screenshot PNG] [--deny]

Owns org.freedesktop.portal.Desktop and answers at /org/freedesktop/portal/desktop:
- org.freedesktop.portal.Inhibit.Inhibit: the hold lasts until the caller closes the
  request object it got back (org.freedesktop.portal.Request.Close);
- with --screenshot, org.freedesktop.portal.Screenshot.Screenshot: the request's Response
  signal hands over a copy of PNG (response 0 and its file: address), or with --deny the
  answer of a user who said no (response 1).
It writes one line to LOG for each call: "inhibit FLAGS|REASON TOKEN", "close TOKEN" and
"screenshot interactive=BOOL". Prints "ready" once the name is held. Run it only on a private
bus, never on a desktop's own.
"""
import os
import shutil
import sys
import tempfile

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
INHIBIT = "org.freedesktop.portal.Inhibit"
SCREENSHOT = "org.freedesktop.portal.Screenshot"
REQUEST = "org.freedesktop.portal.Request"
FLAGS = {1: "logout", 2: "switch-user", 4: "suspend", 8: "idle"}


class Request(dbus.service.Object):
    def __init__(self, bus, path, token, portal):
        super().__init__(bus, path)
        self.token = token
        self.portal = portal

    @dbus.service.method(REQUEST, in_signature="", out_signature="")
    def Close(self):
        self.portal.log(f"close {self.token}")
        self.remove_from_connection()

    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass


class Portal(dbus.service.Object):
    def __init__(self, bus, log_path, screenshot, deny):
        super().__init__(bus, PATH)
        self.bus = bus
        self.log_path = log_path
        self.screenshot = screenshot
        self.deny = deny
        self.count = 0

    def log(self, line):
        with open(self.log_path, "a", encoding="utf-8") as log:
            log.write(line + "\n")

    def request(self, sender, options):
        self.count += 1
        token = str(options.get("handle_token", f"standin{self.count}"))
        caller = sender[1:].replace(".", "_")
        path = f"{PATH}/request/{caller}/{token}"
        return Request(self.bus, path, token, self), path, token

    @dbus.service.method(INHIBIT, in_signature="sua{sv}", out_signature="o", sender_keyword="sender")
    def Inhibit(self, window, flags, options, sender=None):
        request, path, token = self.request(sender, options)
        names = "+".join(name for bit, name in sorted(FLAGS.items()) if int(flags) & bit)
        self.log(f"inhibit {names}|{options.get('reason', '')} {token}")
        return dbus.ObjectPath(path)

    @dbus.service.method(SCREENSHOT, in_signature="sa{sv}", out_signature="o", sender_keyword="sender")
    def Screenshot(self, parent_window, options, sender=None):
        if not self.screenshot:
            raise dbus.exceptions.DBusException("no screenshots here",
                                                name="org.freedesktop.DBus.Error.UnknownMethod")
        request, path, _ = self.request(sender, options)
        self.log(f"screenshot interactive={bool(options.get('interactive', False))}")

        def answer():
            if self.deny:
                request.Response(dbus.UInt32(1), dbus.Dictionary({}, signature="sv"))
                return False
            handle, copy = tempfile.mkstemp(suffix=".png")
            os.close(handle)
            shutil.copyfile(self.screenshot, copy)
            request.Response(dbus.UInt32(0), dbus.Dictionary({"uri": "file://" + copy}, signature="sv"))
            return False

        # As the real portal does: the answer comes after the call has returned.
        GLib.timeout_add(50, answer)
        return dbus.ObjectPath(path)


def main():
    args = sys.argv[1:]
    screenshot = None
    deny = False
    if "--deny" in args:
        deny = True
        args.remove("--deny")
    if "--screenshot" in args:
        at = args.index("--screenshot")
        if at + 1 >= len(args):
            print(__doc__, file=sys.stderr)
            return 2
        screenshot = args[at + 1]
        del args[at:at + 2]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    portal = Portal(bus, args[0], screenshot, deny)
    print("ready", flush=True)
    try:
        GLib.MainLoop().run()
    except KeyboardInterrupt:
        pass
    del portal, name
    return 0


if __name__ == "__main__":
    sys.exit(main())
