#!/usr/bin/env bash
# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer, in
# build-asan/. Any report fails the test that met it: undefined behaviour aborts, and so
# does a memory error. Leak reports are off, since Qt's own caches outlive main().
# Then every fuzz target runs for 30 seconds (scripts/fuzz.sh, with clang, in build-fuzz/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --no-build tests fuzz
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVA_SANITIZE=ON -DKORVA_WERROR=ON >/dev/null
cmake --build build-asan -- -j"$(nproc)" | { grep -vE "^\[[0-9]+/[0-9]+\] " || true; }
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
scripts/xrun ctest --test-dir build-asan --output-on-failure --parallel 2 "$@"
exec scripts/fuzz.sh 30
