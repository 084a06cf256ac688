#!/usr/bin/env bash
# Sideways slide transitions of korvacm, seen from outside with bench/flowprobe: frames per
# second, the longest gap between two frames, gaps over 50 ms and the program's CPU time per
# frame, for full-HD and 720p pictures. Not part of the test suite. Run it on a private display:
#   scripts/xrun bench/flow_bench.sh [--busy] [STARTS] [TRANSITIONS]
# Each of STARTS (default 3) starts of the program times TRANSITIONS (default 3) transitions
# one after the other. --busy keeps one core busy with a spinner at the lowest priority while
# measuring. The probe and the fixtures are built into build/bench-flow.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/common.sh
busy=0
if [ "${1:-}" = --busy ]; then busy=1; shift; fi
starts=${1:-3}
transitions=${2:-3}
out=build/bench-flow
bin=build/bin
mkdir -p "$out"
[ -n "${DISPLAY:-}" ] || { echo "flow_bench: no display; run it under scripts/xrun" >&2; exit 1; }

[ "$out/flowprobe" -nt bench/flowprobe.c ] || cc -O2 -Wall bench/flowprobe.c -lX11 -lXtst -o "$out/flowprobe"
# Photo-like pictures, a different one each, so every frame of a transition differs from the last.
for size in 1920x1080 1280x720; do
  for seed in 1 2 3 4; do
    f="$out/flow-$size-$seed.jpg"
    [ -s "$f" ] || convert -seed "$seed" -size "$size" plasma:fractal -strip -quality 90 "$f"
  done
done

prepare_settings
start_spinner_if_busy


load_before=$(cut -d' ' -f1-3 /proc/loadavg)
declare -A lines
for ((s = 0; s < starts; s++)); do
  for size in 1920x1080 1280x720; do
    pics=()
    for seed in 1 2 3 4; do pics+=("$(pwd)/$out/flow-$size-$seed.jpg"); done
    # F6 turns sideways transitions on; Right then slides the next picture in.
    lines[$size]+="$("$out/flowprobe" -q -S F6 -K Right -n "$transitions" -- "$bin/korvacm" "${pics[@]}" || true)"$'\n'
  done
done

mode=quiet
[ "$busy" = 1 ] && mode="busy (a spinner at nice 19 on one core)"
echo "sideways transitions, $starts starts x $transitions transitions; $mode"
printf '%-10s %6s %9s %9s %9s %11s %9s %10s\n' size seen "fps med" "fps min" "gap max" "gaps > 50" "cpu/frm" "px/s med"
for size in 1920x1080 1280x720; do
  all=$(grep '^run=' <<<"${lines[$size]}" | grep -v 'no transition' || true)
  seen=$(grep -c . <<<"$all" || true)
  fps=$(field fps <<<"$all" | median)
  fmin=$(field fps <<<"$all" | sort -n | head -1)
  gmax=$(field gap_max <<<"$all" | sort -n | tail -1)
  over=$(field gaps_over50 <<<"$all" | awk '{s += $1} END {print s + 0}')
  cpu=$(field cpu_per_frame <<<"$all" | median)
  speed=$(field px_per_s <<<"$all" | median)
  printf '%-10s %6s %9.1f %9.1f %7.1f ms %11s %6.2f ms %10.0f\n' "$size" "$seen/$((starts * transitions))" \
    "$fps" "$fmin" "$gmax" "$over" "$cpu" "$speed"
done
echo "load (1, 5, 15 min) before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg), on $(nproc) cores"
