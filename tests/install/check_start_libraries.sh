#!/usr/bin/env bash
# The program starts without the libraries only downloads and printing use: they are for its
# modules to load (lib/korvacm beside bin), which must be there and carry their entry points.
#   check_start_libraries.sh BUILD_DIR
set -euo pipefail
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
needed=$(readelf -d "$build/bin/korvacm" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "no libraries read from $build/bin/korvacm"
for lib in libQt6Network libQt6PrintSupport; do
  ! grep -q "^$lib" <<<"$needed" || fail "korvacm links $lib at start: $(tr '\n' ' ' <<<"$needed")"
done
for pair in korvanet:korvaNetApi korvaprint:korvaPrintApi; do
  module="$build/lib/korvacm/lib${pair%%:*}.so"
  [ -f "$module" ] || fail "$module is missing"
  nm -D --defined-only "$module" | grep -qw "${pair#*:}" || fail "$module lacks ${pair#*:}"
done
echo "korvacm starts with: $(tr '\n' ' ' <<<"$needed")"
