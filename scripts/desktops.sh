#!/usr/bin/env bash
# The desktop test tier alone: the checks that depend on a window manager, once inside each
# of xfwm4 (with its compositor), kwin_x11, mutter --x11 and mutter's headless Wayland
# session with XWayland (tests/desktops/session.sh starts each). Installs what is missing
# and builds first, as scripts/test.sh does.
#   scripts/desktops.sh [DESKTOP...]    DESKTOP: xfwm4 kwin mutter-x11 mutter-wayland
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --werror --all-targets desktops
filter=()
if (($#)); then
  names=()
  for desktop in "$@"; do names+=("desktop_${desktop//-/_}"); done
  filter=(-R "^($(IFS='|'; echo "${names[*]}"))\$")
fi
exec ctest --test-dir build --output-on-failure -L desktop "${filter[@]}"
