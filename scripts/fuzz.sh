#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz/ and runs each for SECONDS (30 unless given), or only the targets named.
#   scripts/fuzz.sh [SECONDS] [fuzz_NAME...]
#   scripts/fuzz.sh --record [fuzz_NAME...]
# Each run starts from fuzz/corpus/<name> and grows a working corpus in build-fuzz/corpus/;
# a crash leaves its input in build-fuzz/crashes/ and fails the script. Copy that input into
# fuzz/regressions/<name>/ once fixed: the ordinary test suite replays it from then on.
# --record is the run of record for fuzz/README.md: 10 million executions or an hour,
# whichever comes first, from the seed corpus alone (a fresh working corpus in
# build-fuzz/record/), one target after the other; each prints its row of the table.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=30
runs=-1
record=0
# An input that takes longer than this is a hang. The runs of record go at the lowest
# priority on a machine shared with builds, where a starved input was seen to take 14 s of
# wall time inside the sanitizer's allocator alone; they allow more.
unit_timeout=10
if [[ ${1:-} == --record ]]; then
  record=1 seconds=3600 runs=10000000 unit_timeout=60
  shift
elif [[ ${1:-} =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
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
  if ((record)); then
    work=build-fuzz/record/$t
    rm -rf "$work"
  fi
  mkdir -p "$work"
  log=build-fuzz/$t.log
  started=$(date +%s)
  if build-fuzz/bin/$t -max_total_time="$seconds" -runs="$runs" -timeout="$unit_timeout" -rss_limit_mb=2048 -max_len=4096 \
       -artifact_prefix=build-fuzz/crashes/$t- -print_final_stats=1 "$work" fuzz/corpus/$t >"$log" 2>&1; then
    took=$(($(date +%s) - started))
    executed=$(grep -m1 -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo '?')
    # The edges reached, as libFuzzer's last status line tells them.
    edges=$(grep -oE ' cov: [0-9]+' "$log" | tail -n1 | grep -oE '[0-9]+' || echo '?')
    if ((record)); then
      printf '| %s | %s | %d min | %s | | %s |\n' "$t" "$executed" $(((took + 30) / 60)) "$edges" "$(date +%F)"
    else
      echo "$t: clean, $executed executions in ${took} s, $edges edges"
    fi
  else
    echo "$t: FAILED, see $log and build-fuzz/crashes/" >&2
    failed=1
  fi
done
exit $failed
