#!/usr/bin/env bash
# Installs every Debian package the build and the tests need, then builds into build/.
# Quiet and quick when everything is already present.
#   scripts/setup.sh [--werror] [--no-build] [--packaging] [--fuzz]
# --packaging adds the package checker that scripts/package.sh runs; --fuzz adds clang and
# its libFuzzer runtime for scripts/fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

werror=OFF
build=1
packaging=0
fuzz=0
for arg in "$@"; do
  case "$arg" in
    --werror) werror=ON ;;
    --no-build) build=0 ;;
    --packaging) packaging=1 ;;
    --fuzz) fuzz=1 ;;
    *) echo "setup.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done

packages=(
  # build
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-image-formats-plugins
  libx11-dev libxss-dev libxtst-dev libgl-dev libpng-dev libjpeg-dev
  # running under X, and the tools the end-to-end tests drive it with
  xvfb xauth xdotool imagemagick xclip x11-utils x11-xserver-utils xcompmgr
  fonts-dejavu-core python3 procps xdg-utils
  # a private session bus and the stand-in screen saver service on it
  dbus-daemon python3-dbus python3-gi
  # installing and packaging: the install test checks the desktop entry, the man page and the
  # icon, and builds the Debian package with its library dependencies
  desktop-file-utils man-db groff-base librsvg2-bin dpkg-dev file
  # web page snapshots: the headless browser's screenshot mode, and Qt WebEngine for the
  # snapshot tool's own engine
  chromium qt6-webengine-dev
  # the speed benchmark times a light viewer beside the program; the endurance benchmark
  # reads the X server's resources of the window's client
  feh xrestop
  # printing: a private CUPS daemon with a PDF printer for the print test (cupsd and the
  # generic PDF driver; lpadmin and lpstat are in cups-client), pdftoppm to look at the page
  cups cups-client poppler-utils
)
((packaging)) && packages+=(lintian)
((fuzz)) && packages+=(clang libclang-rt-dev)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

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
cmake --build build -- -j"$(nproc)" | { grep -vE "^\[[0-9]+/[0-9]+\] " || true; }
test -x build/bin/korvacm
