#!/usr/bin/env bash
# Checks what a user gets: every installed file, and the Debian package.
#   check_install.sh tree BUILD_DIR      cmake --install into a throw-away DESTDIR
#   check_install.sh package BUILD_DIR   cpack -G DEB, then the package's contents, its
#                                        dependencies, and the program unpacked with dpkg -x
# Both run the installed program with no display and no settings, as on a fresh desktop.
set -euo pipefail

mode=$1
build=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The files a package holds, below the prefix; nothing else may be installed (above all
# none of the test stand-ins).
expected_files() {
  cat <<'EOF'
bin/korvacm
bin/webshotcmd
share/applications/korvacm.desktop
share/doc/korvacm/changelog.gz
share/doc/korvacm/copyright
share/icons/hicolor/scalable/apps/korvacm.svg
share/man/man1/korvacm.1.gz
EOF
}

# The program at $1 answers --help and --version with no display, in a home where the main
# application never ran, and writes nothing there.
check_program() {
  local program=$1 home="$work/home" out
  [ -x "$program" ] || fail "$program is not an executable"
  rm -rf "$home" && mkdir -p "$home"
  run() {
    env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
      XDG_RUNTIME_DIR="$home/run" "$program" "$@"
  }
  out=$(run --version) || fail "--version exited with $?"
  [ "$out" = "korvacm $KORVA_VERSION" ] || fail "--version printed '$out', not 'korvacm $KORVA_VERSION'"
  out=$(run --help) || fail "--help exited with $?"
  for word in "Usage: korvacm" "+slideshow" "xy=X,Y" "fldr=" "KORVA_HOME" "QT_LOGGING_RULES" \
      "Lumenfold.conf" "sites.ini"; do
    grep -qF -- "$word" <<<"$out" || fail "--help does not mention $word"
  done
  [ -z "$(find "$home" -mindepth 1 -print -quit)" ] || fail "--help or --version wrote into the home: $(find "$home" -mindepth 1)"
}

# The files below the prefix $1, relative to it.
list_files() { (cd "$1" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort); }

check_files() {
  local prefix=$1 listing
  listing=$(list_files "$prefix")
  diff <(expected_files) <(echo "$listing") >"$work/files.diff" ||
    fail "installed files differ from the expected ones:
$(cat "$work/files.diff")"

  desktop-file-validate "$prefix/share/applications/korvacm.desktop" ||
    fail "the desktop entry does not validate"
  grep -qx 'Exec=korvacm %F' "$prefix/share/applications/korvacm.desktop" || fail "desktop entry Exec"
  grep -qx 'Icon=korvacm' "$prefix/share/applications/korvacm.desktop" || fail "desktop entry Icon"
  grep -q '^MimeType=.*image/jpeg;.*image/png;' "$prefix/share/applications/korvacm.desktop" ||
    fail "desktop entry MimeType lacks the picture types"

  # The icon is a picture a desktop can draw at any size.
  rsvg-convert -w 256 -h 256 -o "$work/icon.png" "$prefix/share/icons/hicolor/scalable/apps/korvacm.svg" ||
    fail "the icon does not render"
  file "$work/icon.png" | grep -q 'PNG image data, 256 x 256' || fail "the icon rendered wrongly"

  # The manual page renders without a single complaint and has its sections.
  local page="$prefix/share/man/man1/korvacm.1.gz"
  gzip -t "$page" || fail "the manual page is not gzip"
  LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" \
    >/dev/null 2>"$work/man.err" || fail "man failed"
  [ ! -s "$work/man.err" ] || fail "the manual page has errors: $(cat "$work/man.err")"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | col -b >"$work/man.txt"
  for section in NAME SYNOPSIS OPTIONS TARGETS KEYS "COMMAND FILES" ENVIRONMENT FILES "EXIT STATUS"; do
    grep -qx "$section" "$work/man.txt" || fail "the manual page has no $section section"
  done
  grep -q "korvacm $KORVA_VERSION" "$work/man.txt" || fail "the manual page does not carry the version"

  grep -q 'License: Expat' "$prefix/share/doc/korvacm/copyright" || fail "copyright names no licence"
  grep -q 'Permission is hereby granted' "$prefix/share/doc/korvacm/copyright" || fail "copyright lacks the licence text"
  zcat "$prefix/share/doc/korvacm/changelog.gz" | head -1 | grep -qF "korvacm ($KORVA_VERSION)" ||
    fail "the change log does not start with this version"

  check_program "$prefix/bin/korvacm"
}

KORVA_VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$KORVA_VERSION" ] || fail "no project version in $build/CMakeCache.txt"

case "$mode" in
  tree)
    DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" ||
      { cat "$work/install.log" >&2; fail "cmake --install failed"; }
    check_files "$work/root/usr"
    ;;
  package)
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
      { cat "$work/cpack.log" >&2; fail "cpack failed"; }
    deb=$(find "$work/out" -maxdepth 1 -name "korvacm_${KORVA_VERSION}_*.deb")
    [ -f "$deb" ] || fail "no korvacm_${KORVA_VERSION}_*.deb from cpack"

    dpkg-deb --field "$deb" Package | grep -qx korvacm || fail "package name"
    depends=$(dpkg-deb --field "$deb" Depends)
    for lib in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libx11-6; do
      grep -qE "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
    done
    # Only what the program runs with: no headers, compilers or build tools.
    if grep -qE -- "(^|, )[^ ,]*(-dev|-dev-tools|cmake|ninja-build|g\+\+|gcc)( |,|$)" <<<"$depends"; then
      fail "Depends names build packages: $depends"
    fi

    # Every path in the archive is owned by root and lives under /usr.
    dpkg-deb -c "$deb" >"$work/contents"
    if grep -v ' root/root ' "$work/contents" | grep -q .; then fail "files not owned by root: $(cat "$work/contents")"; fi
    if awk '{print $6}' "$work/contents" | grep -vE '^\./(usr/.*)?$' | grep -q .; then
      fail "files outside /usr: $(cat "$work/contents")"
    fi

    dpkg -x "$deb" "$work/root"
    check_files "$work/root/usr"
    ! file "$work/root/usr/bin/korvacm" | grep -q 'not stripped' || fail "the packaged program is not stripped"
    ;;
  *) fail "unknown mode $mode" ;;
esac
echo "install $mode: all files checked"
