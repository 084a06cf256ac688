#!/usr/bin/env bash
# Builds the Debian package into build/package/ and checks it with lintian.
#   scripts/package.sh
# Install it with `sudo apt install ./build/package/korvacm_*.deb`; the test suite builds
# the same package (install_package) and checks what it holds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --werror packaging
rm -rf build/package
cpack -G DEB --config build/CPackConfig.cmake -B build/package >/dev/null
deb=$(ls build/package/korvacm_*.deb)
# Errors fail the script; warnings are shown.
lintian --fail-on error --no-tag-display-limit "$deb"
echo "$deb"
