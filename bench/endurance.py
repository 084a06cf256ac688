#!/usr/bin/env python3
"""Endurance of one window, measured from outside while it works hard for a long time.

    scripts/xrun bench/endurance.py [--minutes M | --hours H] [--pictures N]

A fast slideshow steps through N pictures (2,000 unless given) of mixed sizes and formats,
painted once by korva-samples into build/bench-endurance/, for 3 minutes unless given:
Right is pressed as soon as the window shows the previous step (its title names the
picture), back with Left from the last one. Halfway (and every 30 minutes of a longer run)
the slideshow pauses for a command-file flood (2,000 jumps to pictures of the list written
one over the other into the window's command file; the window must end on the last one)
and a clone churn (100 clone windows opened and closed one after the other; one window
must be left).

Every 10 seconds the window is brought to rest on its first picture (the large pictures of
the set would otherwise make the figures jump with whatever is on show or decoding) and its
process sampled: resident memory, open descriptors, threads, and its X resources (xrestop:
windows, pixmaps, pixmap bytes); so it is after the flood, after the clones and at the end. The
figures are printed as they come and summed up at the end. The run fails (exit status 1)
when, after the first minute, memory grows more than 20 MB above its level at one minute,
or the descriptors, threads, X windows or pixmaps exceed their most in the first minute;
so does a flood that does not end on its last command, or a churn that leaves more than
one window. KORVACM names another build of the program.
"""
import argparse
import ctypes
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BIN = ROOT / "build" / "bin"
KORVACM = Path(os.environ.get("KORVACM", BIN / "korvacm"))
SAMPLE_SECONDS = 10
REST_SECONDS = 1
MEMORY_BOUND_MB = 20
FLOOD_COMMANDS = 2000
CLONES = 100


def fail(message):
    print(f"endurance: {message}", file=sys.stderr)
    sys.exit(2)


# ---- The X display, through Xlib and the XTEST extension

class Display:
    XK = {"Right": 0xFF53, "Left": 0xFF51, "Escape": 0xFF1B, "Return": 0xFF0D, "Control_L": 0xFFE3, "w": 0x77,
          "c": 0x63, "period": 0x2E, "2": 0x32}

    def __init__(self):
        self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        # A window that has just gone is no reason to end the run.
        handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self._ignore = handler(lambda display, event: 0)
        self.x.XSetErrorHandler(self._ignore)
        self.dpy = self.x.XOpenDisplay(None)
        if not self.dpy:
            fail("no X display: run it under scripts/xrun")
        self.codes = {name: self.x.XKeysymToKeycode(self.dpy, sym) for name, sym in self.XK.items()}

    def keys(self, *names):
        for name in names:
            self.xtst.XTestFakeKeyEvent(self.dpy, self.codes[name], 1, 0)
        for name in reversed(names):
            self.xtst.XTestFakeKeyEvent(self.dpy, self.codes[name], 0, 0)
        self.x.XSync(self.dpy, 0)

    def title(self, window):
        name = ctypes.c_char_p()
        if not self.x.XFetchName(self.dpy, window, ctypes.byref(name)) or not name.value:
            return ""
        text = name.value.decode("latin-1")
        self.x.XFree(name)
        return text

    def focus(self, window):
        self.x.XSetInputFocus(self.dpy, window, 2, 0)  # RevertToParent, CurrentTime
        self.x.XSync(self.dpy, 0)


def windows_of(pid):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                         capture_output=True, text=True).stdout
    return [int(w) for w in out.split()]


def wait_for(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.005)
    return condition()


# ---- Sampling the process from outside

def proc_status(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    return int(fields["VmRSS"].split()[0]), int(fields["Threads"])


def x_resources(window):
    """The X server's resources of the client that owns the window: windows, pixmaps, pixmap bytes."""
    out = subprocess.run(["xrestop", "-b", "-m", "1"], capture_output=True, text=True).stdout
    for block in re.split(r"\n(?=\d+ - )", out):
        base = re.search(r"res_base\s*:\s*(0x[0-9a-f]+|0)", block)
        mask = re.search(r"res_mask\s*:\s*(0x[0-9a-f]+)", block)
        if not base or not mask or window & ~int(mask.group(1), 16) != int(base.group(1), 16):
            continue

        def number(label):
            found = re.search(label + r"\s*:\s*~?(\d+)", block)
            return int(found.group(1)) if found else -1
        return number("windows"), number("pixmaps"), number("pixmap bytes")
    return -1, -1, -1


class Sampler:
    """The process's figures, each taken with the first picture on show and the window at
    rest, so that the large pictures of the set, decoded or not at that moment, do not
    make the memory figure jump."""

    def __init__(self, pid, window, started, slideshow):
        self.pid, self.window, self.started, self.show = pid, window, started, slideshow
        self.samples = []
        self.due = started + SAMPLE_SECONDS

    def sample(self, note=""):
        self.due = time.monotonic() + SAMPLE_SECONDS
        self.show.rest()
        try:
            rss_kb, threads = proc_status(self.pid)
            fds = len(os.listdir(f"/proc/{self.pid}/fd"))
        except OSError:
            return
        xwin, pixmaps, pixmap_bytes = x_resources(self.window)
        s = {"t": time.monotonic() - self.started, "steps": self.show.steps, "rss_mb": rss_kb / 1024,
             "fds": fds, "threads": threads, "xwin": xwin, "pixmaps": pixmaps,
             "pixmap_mb": pixmap_bytes / 1048576}
        self.samples.append(s)
        print(f"{s['t']:8.0f} s {s['steps']:8d} steps {s['rss_mb']:8.1f} MB {fds:4d} fds {threads:3d} threads "
              f"X: {xwin:3d} windows {pixmaps:4d} pixmaps {s['pixmap_mb']:7.1f} MB {note}", flush=True)


# ---- The work

def paint_pictures(count):
    folder = ROOT / "build" / "bench-endurance" / f"pictures-{count}"
    if folder.is_dir() and len([p for p in folder.iterdir() if p.is_file()]) == count:
        return folder
    shutil.rmtree(folder, ignore_errors=True)
    print(f"painting {count} pictures into {folder} ...", flush=True)
    subprocess.run([str(BIN / "korva-samples"), "--mixed", str(count), str(folder)], check=True)
    sources = folder / "gif-sources"
    if sources.is_dir():
        subprocess.run(["mogrify", "-path", str(folder), "-format", "gif"] + [str(p) for p in sorted(sources.iterdir())],
                       check=True)
        shutil.rmtree(sources)
    return folder


class Slideshow:
    def __init__(self, display, window, names):
        self.display, self.window, self.names = display, window, names
        self.steps = 0
        self.stalls = 0
        self.latencies = []
        self.forward = True

    def shown(self):
        title = self.display.title(self.window)
        return title.split(" -", 1)[1] if " -" in title else ""

    def rest(self):
        """Comes to the first picture by a step from the second (a jump alone would leave the
        window at the size of the picture before, maybe one far larger than the screen), and
        lets what was decoding for the neighbours of the last step end."""
        self.display.focus(self.window)
        self.display.keys("period")
        self.display.keys("2")
        self.display.keys("Return")
        wait_for(lambda: self.shown() == self.names[1], 10)
        self.display.keys("Left")
        wait_for(lambda: self.shown() == self.names[0], 10)
        time.sleep(REST_SECONDS)
        self.forward = True

    def run_until(self, end, sampler):
        self.display.focus(self.window)
        while time.monotonic() < end:
            if time.monotonic() >= sampler.due:
                sampler.sample()
                continue
            before = self.shown()
            if before == self.names[-1]:
                self.forward = False
            elif before == self.names[0]:
                self.forward = True
            pressed = time.monotonic()
            self.display.keys("Right" if self.forward else "Left")
            if wait_for(lambda: self.shown() != before, 10):
                self.steps += 1
                self.latencies.append(time.monotonic() - pressed)
            else:
                self.stalls += 1
                self.display.focus(self.window)


def flood(display, window, command_file, names):
    """Commands written one over the other as fast as they can be, each a jump to a picture
    of the list (".N"); the window must end on the last one's picture."""
    display.focus(window)
    folder = command_file.parent
    started = time.monotonic()
    for i in range(FLOOD_COMMANDS):
        temp = folder / f".flood-{i}.tmp"
        temp.write_bytes(f".{(i * 7919) % len(names) + 1}".encode())
        os.replace(temp, command_file)
    written = time.monotonic() - started
    last = names[((FLOOD_COMMANDS - 1) * 7919) % len(names)]
    ended = wait_for(lambda: display.title(window).endswith("-" + last), 30)
    return written, time.monotonic() - started, ended


def clone_churn(display, pid, window):
    started = time.monotonic()
    for _ in range(CLONES):
        display.focus(window)
        display.keys("c")
        clone = []
        if not wait_for(lambda: clone.extend(w for w in windows_of(pid) if w != window) or clone, 10):
            return time.monotonic() - started, len(windows_of(pid)), False
        display.focus(clone[0])
        display.keys("Escape")
        if not wait_for(lambda: windows_of(pid) == [window], 10):
            return time.monotonic() - started, len(windows_of(pid)), False
    return time.monotonic() - started, len(windows_of(pid)), True


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--minutes", type=float, default=3)
    parser.add_argument("--hours", type=float)
    parser.add_argument("--pictures", type=int, default=2000)
    args = parser.parse_args()
    seconds = args.hours * 3600 if args.hours else args.minutes * 60
    if seconds < 120:
        fail("a run lasts at least 2 minutes: the first is the warm-up the bounds start from")
    if not os.environ.get("KORVA_E2E_DISPLAY"):
        fail("run it under scripts/xrun, which gives it a display and folders of its own")
    if not KORVACM.is_file():
        fail(f"no program at {KORVACM}: build first (scripts/setup.sh)")

    pictures_folder = paint_pictures(args.pictures)
    pictures = sorted(p for p in pictures_folder.iterdir() if p.is_file())

    work = Path(tempfile.mkdtemp(prefix="korva-endurance-"))
    share = work / "share"
    (share / "_ZirediDOR").mkdir(parents=True)
    env = dict(os.environ, KORVA_SITE_BASE="http://127.0.0.1:9")
    main_tool = str(BIN / "korva-main")
    subprocess.run([main_tool, "init"], env=env, check=True)
    subprocess.run([main_tool, "set", "Addon.Dovodi", str(KORVACM.parent)], env=env, check=True)
    subprocess.run([main_tool, "set", "Dovodi.Share", str(share)], env=env, check=True)

    print(f"{KORVACM} on {len(pictures)} pictures in {pictures_folder}, {seconds / 60:.0f} minutes; "
          f"sample every {SAMPLE_SECONDS} s", flush=True)
    errors = open(work / "stderr.txt", "w+b")
    mirror = subprocess.Popen([str(KORVACM), f"{pictures_folder}/*.*"], env=env,
                              stdout=subprocess.DEVNULL, stderr=errors)
    display = Display()
    found = []
    if not wait_for(lambda: found.extend(windows_of(mirror.pid)) or found, 20):
        mirror.kill()
        fail("the window did not appear")
    window = found[0]
    show = Slideshow(display, window, [p.name for p in pictures])
    wait_for(lambda: show.shown() == pictures[0].name, 10)

    # Listening from the start, so its watch is part of the first minute's descriptors.
    display.focus(window)
    display.keys("Control_L", "w")
    command_file = share / "_ZirediDOR" / f"{mirror.pid}.txt"
    if not wait_for(command_file.exists, 10):
        fail("the window did not start listening")

    started = time.monotonic()
    sampler = Sampler(mirror.pid, window, started, show)
    events = []
    # Halfway through a short run, every 30 minutes of a long one, and never in the first minute.
    pauses = [seconds / 2] if seconds <= 3600 else [t for t in range(1800, int(seconds), 1800)]
    for pause in pauses + [seconds]:
        show.run_until(started + pause, sampler)
        if pause == seconds or mirror.poll() is not None:
            break
        written, took, ended = flood(display, window, command_file, show.names)
        events.append(f"flood at {pause / 60:g} min: {FLOOD_COMMANDS} commands written in {written:.2f} s, "
                      f"{'ended on the last one' if ended else 'DID NOT end on the last one'} after {took:.2f} s")
        print(events[-1], flush=True)
        sampler.sample("after the flood")
        took, left, whole = clone_churn(display, mirror.pid, window)
        events.append(f"clones at {pause / 60:g} min: {CLONES} opened and closed in {took:.1f} s, "
                      f"{left} window{'s' if left != 1 else ''} left" + ("" if whole else ", NOT ALL CLOSED"))
        print(events[-1], flush=True)
        sampler.sample("after the clones")
    sampler.sample("at the end")
    alive = mirror.poll() is None
    mirror.terminate()
    try:
        mirror.wait(10)
    except subprocess.TimeoutExpired:
        mirror.kill()
    errors.seek(0)
    error_lines = errors.read().decode(errors="replace").strip().splitlines()
    errors.close()
    shutil.rmtree(work, ignore_errors=True)

    # ---- The figures and the bounds
    samples = sampler.samples
    warm = [s for s in samples if s["t"] <= 60]
    later = [s for s in samples if s["t"] > 60]
    problems = []
    if not alive:
        problems.append("the program ended during the run")
    if not warm or not later:
        problems.append("too few samples")
    else:
        base = warm[-1]["rss_mb"]
        peak = max(s["rss_mb"] for s in later)
        if peak > base + MEMORY_BOUND_MB:
            problems.append(f"memory grew {peak - base:.1f} MB after the first minute (bound {MEMORY_BOUND_MB} MB)")
        for key, what in (("fds", "descriptors"), ("threads", "threads"), ("xwin", "X windows"), ("pixmaps", "X pixmaps")):
            bound = max(s[key] for s in warm)
            over = [s for s in later if s[key] > bound]
            if over:
                problems.append(f"{what} rose to {max(s[key] for s in over)} after the first minute "
                                f"(at most {bound} in it)")
    problems += [e for e in events if "NOT" in e]
    latencies = sorted(show.latencies)

    print()
    print(f"steps: {show.steps} in {seconds:.0f} s ({show.steps / seconds:.1f} a second), "
          f"{show.stalls} without an answer in 10 s")
    if latencies:
        print(f"step to picture shown: median {statistics.median(latencies) * 1000:.0f} ms, "
              f"95th percentile {latencies[int(len(latencies) * 0.95)] * 1000:.0f} ms, "
              f"slowest {latencies[-1] * 1000:.0f} ms")
    if warm and later:
        print(f"memory: {warm[0]['rss_mb']:.1f} MB at {warm[0]['t']:.0f} s, {warm[-1]['rss_mb']:.1f} MB at one minute, "
              f"{samples[-1]['rss_mb']:.1f} MB at the end, most {max(s['rss_mb'] for s in samples):.1f} MB; "
              f"after the first minute {max(s['rss_mb'] for s in later) - warm[-1]['rss_mb']:+.1f} MB at most")
        for key, what in (("fds", "descriptors"), ("threads", "threads"), ("xwin", "X windows"),
                          ("pixmaps", "X pixmaps"), ("pixmap_mb", "X pixmap MB")):
            def shown(value):
                return f"{value:.1f}" if isinstance(value, float) else str(value)
            print(f"{what}: {shown(min(s[key] for s in warm))} to {shown(max(s[key] for s in warm))} in the first "
                  f"minute, {shown(min(s[key] for s in later))} to {shown(max(s[key] for s in later))} after it, "
                  f"{shown(samples[-1][key])} at the end")
    for line in events:
        print(line)
    if error_lines:
        print(f"program's error output ({len(error_lines)} lines), the last:\n" + "\n".join(error_lines[-10:]))
    if problems:
        print("FAILED: " + "; ".join(problems))
        return 1
    print("within bounds")
    return 0


if __name__ == "__main__":
    sys.exit(main())
