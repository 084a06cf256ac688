#!/usr/bin/env bash
# session.sh DESKTOP COMMAND [ARGS...]
# Runs COMMAND inside one desktop session of its own: a private session bus, private XDG
# folders, and a window manager on a display nobody else uses. DESKTOP is one of
#   xfwm4           Xfce's window manager with its compositor, on Xvfb
#   kwin            KDE's kwin_x11, on Xvfb
#   mutter-x11      GNOME's mutter as an X11 window manager, on Xvfb
#   mutter-wayland  GNOME's mutter as a headless Wayland compositor (one 1920x1080
#                   virtual monitor), with XWayland for X11 clients
# COMMAND finds the display in DISPLAY and KORVA_E2E_DISPLAY, the desktop's name in
# KORVA_DESKTOP, and (for mutter-wayland) the compositor in WAYLAND_DISPLAY. Everything the
# session started is stopped at the end; COMMAND's exit status is the script's.
set -uo pipefail

desktop=${1:?usage: session.sh DESKTOP COMMAND...}
shift

work=$(mktemp -d "${TMPDIR:-/tmp}/korva-desktop.XXXXXX")
pids=()
cleanup() {
  [ -n "${cmd_pid:-}" ] && kill -TERM -- "-$cmd_pid" 2>/dev/null
  # The last started goes first: the window manager before its display and its bus.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill -TERM "${pids[$i]}" 2>/dev/null && wait "${pids[$i]}" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  echo "session.sh: $*" >&2
  for log in "$work"/*.log; do
    [ -s "$log" ] && { echo "--- ${log##*/}" >&2; tail -n 30 "$log" >&2; }
  done
  exit 1
}

need() {
  command -v "$1" >/dev/null || fail "$1 is not installed (scripts/setup.sh installs the desktops)"
}

# Waits up to ten seconds for a condition.
wait_until() {
  for _ in $(seq 200); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

mkdir -p "$work"/{home,config,data,cache,runtime,tmp,korva}
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/tmp"
export KORVA_HOME="$work/korva" KORVA_DESKTOP="$desktop"
unset SESSION_MANAGER WAYLAND_DISPLAY DISPLAY XAUTHORITY QT_QPA_PLATFORM
# The desktops' own programs read these to know where they are.
case "$desktop" in
  xfwm4) export XDG_CURRENT_DESKTOP=XFCE XDG_SESSION_TYPE=x11 ;;
  kwin) export XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=x11 KDE_FULL_SESSION=true ;;
  mutter-x11) export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=x11 ;;
  mutter-wayland) export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland ;;
  *) fail "unknown desktop $desktop" ;;
esac
export DESKTOP_SESSION="$desktop"

need dbus-daemon
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" >"$work/dbus.log" 2>&1 &
pids+=($!)
wait_until test -s "$work/bus" || fail "the session bus did not start"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")

start_xvfb() {
  need Xvfb
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -dpi 96 -br -nolisten tcp -noreset +extension GLX \
    >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  exec 3>&-
  wait_until test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
  activation_environment
}

# Services the bus starts on demand (KDE's global shortcuts, Xfce's settings) need the
# display too.
activation_environment() {
  dbus-update-activation-environment DISPLAY ${XAUTHORITY:+XAUTHORITY} ${WAYLAND_DISPLAY:+WAYLAND_DISPLAY} \
    XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME HOME XDG_CURRENT_DESKTOP XDG_SESSION_TYPE \
    >/dev/null 2>&1 || true
}

# A window manager is in charge once it names its check window on the root window.
wm_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

case "$desktop" in
  xfwm4)
    need xfwm4
    start_xvfb
    xfwm4 --compositor=on --replace >"$work/wm.log" 2>&1 &
    pids+=($!)
    ;;
  kwin)
    need kwin_x11
    start_xvfb
    # Software rendering: Xvfb has no graphics card, and KWin composites through OpenGL.
    LIBGL_ALWAYS_SOFTWARE=1 kwin_x11 --replace >"$work/wm.log" 2>&1 &
    pids+=($!)
    ;;
  mutter-x11)
    need mutter
    start_xvfb
    mutter --x11 --replace --sm-disable >"$work/wm.log" 2>&1 &
    pids+=($!)
    ;;
  mutter-wayland)
    need mutter
    need Xwayland
    export WAYLAND_DISPLAY="korva-wayland-$$"
    mutter --wayland --headless --virtual-monitor 1920x1080 --wayland-display="$WAYLAND_DISPLAY" \
      --sm-disable >"$work/wm.log" 2>&1 &
    pids+=($!)
    wait_until grep -q 'Using public X11 display' "$work/wm.log" || fail "mutter started no XWayland"
    DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$work/wm.log" | head -n1)
    export DISPLAY
    auth=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -n1)
    [ -n "$auth" ] && export XAUTHORITY="$auth"
    activation_environment
    ;;
esac
wait_until wm_ready || fail "$desktop did not take charge of $DISPLAY"
export KORVA_E2E_DISPLAY="$DISPLAY"

setsid "$@" &
cmd_pid=$!
wait "$cmd_pid"
status=$?
cmd_pid=""
exit "$status"
