#!/usr/bin/env bash
# The suite built with AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/. Any
# report fails the test that met it: undefined behaviour aborts, and so does a memory error.
# Leak reports are off, since Qt's own caches outlive main().
#   scripts/sanitize.sh [CTEST ARGS...]   the whole suite, then every fuzz target for 30
#                                         seconds (scripts/fuzz.sh, with clang, in build-fuzz/)
#   scripts/sanitize.sh --unit            the unit tests and the fuzz replays alone, built
#                                         without the viewer, the tools or the end-to-end
#                                         tests: what scripts/test.sh runs after the suite
set -euo pipefail
cd "$(dirname "$0")/.."
unit=0
if [[ ${1:-} == --unit ]]; then
  unit=1
  shift
fi
# The unit tests alone need no clang: that is for the fuzz runs after the whole suite.
if ((unit)); then scripts/setup.sh --no-build tests; else scripts/setup.sh --no-build tests fuzz; fi
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVA_SANITIZE=ON -DKORVA_WERROR=ON >/dev/null
target=all
((unit)) && target=unit_tests
cmake --build build-asan --target "$target" -- -j"$(nproc)" | { grep -vE "^\[[0-9]+/[0-9]+\] " || true; }
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
if ((unit)); then
  # The install checks need the whole build; they run in the ordinary suite.
  exec scripts/xrun ctest --test-dir build-asan --output-on-failure --parallel 2 -L unit -E '^install_' "$@"
fi
scripts/xrun ctest --test-dir build-asan --output-on-failure --parallel 2 "$@"
exec scripts/fuzz.sh 30
