#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz/ and runs each for SECONDS (30 unless given), or only the targets named.
#   scripts/fuzz.sh [SECONDS] [fuzz_NAME...]
# Each run starts from fuzz/corpus/<name> and grows a working corpus in build-fuzz/corpus/;
# a crash leaves its input in build-fuzz/crashes/ and fails the script. Copy that input into
# fuzz/regressions/<name>/ once fixed: the ordinary test suite replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=30
if [[ ${1:-} =~ ^[0-9]+$ ]]; then seconds=$1; shift; fi
scripts/setup.sh --no-build fuzz
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKORVA_FUZZ=ON >/dev/null
cmake --build build-fuzz --target fuzzers -- -j"$(nproc)" | { grep -vE "^\[[0-9]+/[0-9]+\] " || true; }

targets=("$@")
((${#targets[@]})) || targets=($(cd fuzz && ls -d corpus/*/ | xargs -n1 basename))
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
mkdir -p build-fuzz/crashes
failed=0
for t in "${targets[@]}"; do
  work=build-fuzz/corpus/$t
  mkdir -p "$work"
  log=build-fuzz/$t.log
  if build-fuzz/bin/$t -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
       -artifact_prefix=build-fuzz/crashes/$t- -print_final_stats=1 "$work" fuzz/corpus/$t >"$log" 2>&1; then
    runs=$(grep -m1 -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo '?')
    echo "$t: clean, $runs executions in ${seconds} s"
  else
    echo "$t: FAILED, see $log and build-fuzz/crashes/" >&2
    failed=1
  fi
done
exit $failed
