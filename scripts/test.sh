#!/usr/bin/env bash
# The whole test suite from a fresh clone: installs what is missing (every package the tests
# need), builds everything with warnings as errors, and runs every test (unit tests
# offscreen, end-to-end tests on a private Xvfb), then the unit tests and fuzz replays again on
# the AddressSanitizer and UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --werror --all-targets tests
scripts/xrun ctest --test-dir build --output-on-failure --parallel 2
exec scripts/sanitize.sh --unit
