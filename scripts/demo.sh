#!/usr/bin/env bash
# Runs korvacm on sample pictures that the project paints itself, with settings of its own
# under build/demo (never the user's real settings), as if the main application had run.
# With no display it runs on a private Xvfb and writes build/demo/screenshot.png instead.
# It installs and builds only what it runs: the program and its tools (scripts/setup.sh),
# and without a display a private one with the tools that drive it (the screen group).
set -euo pipefail
cd "$(dirname "$0")/.."
demo="$PWD/build/demo"

if [ -z "${KORVA_DEMO_INNER:-}" ]; then
  if [ -n "${DISPLAY:-}" ]; then scripts/setup.sh; else scripts/setup.sh screen; fi
  build/bin/korva-samples "$demo/pictures"
  if [ -z "${DISPLAY:-}" ]; then
    KORVA_DEMO_INNER=1 scripts/xrun "$0"
    echo "screenshot: $demo/screenshot.png"
    exit 0
  fi
fi

export XDG_CONFIG_HOME="$demo/config" XDG_DATA_HOME="$demo/data" KORVA_HOME="$demo/korva"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$KORVA_HOME"
build/bin/korva-main init

if [ -z "${KORVA_DEMO_INNER:-}" ]; then
  exec build/bin/korvacm "$demo/pictures/*"
fi

# Without a display: show the list, step to the second picture, and take a screenshot.
build/bin/korvacm "$demo/pictures/*" &
pid=$!
window=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n1)
# The first run greets with the About message; close it.
if xdotool getwindowname "$window" | grep -q '^Korva Dovodi [0-9]'; then
  xdotool windowfocus --sync "$window"
  sleep 0.3
  xdotool key Return
  sleep 0.5
  window=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n1)
fi
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key Right
sleep 1
import -window root "$demo/screenshot.png"
kill "$pid"
