#!/usr/bin/env bash
# Installs the Debian packages a command needs, in groups, then builds into build/.
# Quiet and quick when everything is already present.
#   scripts/setup.sh [--werror] [--no-build] [--all-targets] [--plan] [GROUP...]
# The build group is always in; each command names the other groups it needs (below).
# The build builds the program and the tools beside it (the `programs` target); --all-targets
# adds the tests, the fuzz replays and the benchmarks. --plan prints the packages that are
# missing, one a line, and stops before installing or building anything.
set -euo pipefail
cd "$(dirname "$0")/.."

# The groups: one entry each, "@NAME" takes in another group. A package may sit in several.
declare -A group
# Building and running the program: compiler, CMake, Qt and the X11 and picture libraries
# it links, the picture readers for WebP, TIFF and the like, a font,
# and the desktop's opener and mailer that some keys start.
group[build]="cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libx11-dev libxss-dev libxtst-dev libgl-dev zlib1g-dev libjpeg-dev
  qt6-image-formats-plugins fonts-dejavu-core xdg-utils"
# A private X display, and the tools that drive it and take a screenshot of it: the demo
# where there is no display, and the end-to-end tests.
group[screen]="xvfb xdotool imagemagick"
# Web page snapshots: the headless browser's screenshot mode, and Qt WebEngine for the
# snapshot tool's own engine (the build leaves that engine out where it is missing).
group[snapshots]="chromium qt6-webengine-dev"
# Printing: a private CUPS daemon with a PDF printer (cupsd and the generic PDF driver;
# lpadmin and lpstat are in cups-client), and pdftoppm to look at the printed page.
group[printing]="cups cups-client poppler-utils"
# The Debian package: cpack's library dependencies (dpkg-shlibdeps, file) and its checker.
group[packaging]="dpkg-dev file lintian"
# Everything the test suite needs beyond the build: the X tools the end-to-end tests drive
# the program with (clipboard, window properties, monitors, a compositor), a private session
# bus with the stand-in screen saver service on it, the checks of the installed desktop
# entry, manual page and icon, and the package's library dependencies. And a compiler
# cache for the rebuilds of development (a first build runs faster without one).
group[tests]="@screen @snapshots @printing @desktops ccache
  xclip x11-utils x11-xserver-utils xcompmgr python3 procps
  dbus-daemon python3-dbus python3-gi
  desktop-file-utils man-db groff-base librsvg2-bin dpkg-dev file"
# The desktop test tier (tests/desktops/, scripts/desktops.sh): each desktop's own window
# manager in a session of its own on Xvfb: Xfce's xfwm4, KDE's kwin_x11, GNOME's mutter on X11
# and as a headless Wayland compositor with XWayland; Qt's Wayland plugin for the check of a
# pure Wayland session; dbus-bin hands the display to services the session bus starts.
group[desktops]="@screen xfwm4 kwin-x11 mutter xwayland qt6-wayland dbus-bin
  dbus-daemon python3 python3-dbus python3-gi x11-utils x11-xserver-utils"
# The benchmarks: the viewers the program is timed against (two light ones and one on Qt), on
# a private display (the screen probes build with the X headers of the build group), and for
# the endurance run the X server's count of the window's resources and Python.
group[bench]="@screen feh nsxiv qimgv xrestop python3 procps"
# The libFuzzer targets: clang and its fuzzer runtime.
group[fuzz]="clang libclang-rt-dev"

werror=OFF
build=1
target=programs
plan=0
asked=(build)
for arg in "$@"; do
  case "$arg" in
    --werror) werror=ON ;;
    --no-build) build=0 ;;
    --all-targets) target=all ;;
    --plan) plan=1 ;;
    -*) echo "setup.sh: unknown option $arg" >&2; exit 2 ;;
    *)
      [ -n "${group[$arg]+set}" ] || { echo "setup.sh: unknown group $arg (${!group[*]})" >&2; exit 2; }
      asked+=("$arg")
      ;;
  esac
done

# The packages of the asked groups, each once, in the order the groups name them.
packages=()
declare -A seen
add_group() {
  local member
  for member in ${group[$1]}; do
    if [[ $member == @* ]]; then
      add_group "${member#@}"
    elif [ -z "${seen[$member]+set}" ]; then
      seen[$member]=1
      packages+=("$member")
    fi
  done
}
for g in "${asked[@]}"; do add_group "$g"; done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((plan)); then
  ((${#missing[@]} == 0)) || printf '%s\n' "${missing[@]}"
  exit 0
fi

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  log=$(mktemp)
  if ! { $sudo apt-get update -qq && $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
fi

((build)) || exit 0
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVA_WERROR="$werror" >/dev/null
cmake --build build --target "$target" -- -j"$(nproc)" | { grep -vE "^\[[0-9]+/[0-9]+\] " || true; }
test -x build/bin/korvacm
