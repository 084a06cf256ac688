#!/usr/bin/env bash
# First paint and peak memory of korvacm beside feh, nsxiv and qimgv, and the next picture's
# paint beside feh, timed from outside with the paintprobe tools. Every round runs each
# viewer once, in an order that turns from round to round, so a change in the machine's load
# falls on all of them alike. Prints medians, and ratios to feh and to the faster of the two
# light viewers. Not part of the test suite. Run it on a private display:
#   scripts/xrun bench/paint_vs_feh.sh [--busy] [ROUNDS] [PICTURE...]
# ROUNDS defaults to 7; PICTURE is any of big24.jpg big12.png hd.jpg (default all three).
# --busy keeps one core busy with a spinner at the lowest priority while measuring, as a
# desktop with other work running would.
# A viewer that is not installed is left out. KORVACM times another build of the program.
# PAINTPROBE points at the probe sources
# (default ../shared/tools/paintprobe beside the checkout); the probes and the fixtures are
# built into build/bench-paint.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/common.sh
busy=0
if [ "${1:-}" = --busy ]; then busy=1; shift; fi
rounds=${1:-7}
[ $# -gt 0 ] && shift
pictures=("$@")
[ ${#pictures[@]} -gt 0 ] || pictures=(big24.jpg big12.png hd.jpg)
probe_src=${PAINTPROBE:-$(cd .. && pwd)/shared/tools/paintprobe}
out=build/bench-paint
bin=build/bin
korvacm=$(realpath "${KORVACM:-$bin/korvacm}")
mkdir -p "$out"
[ -n "${DISPLAY:-}" ] || { echo "paint_vs_feh: no display; run it under scripts/xrun" >&2; exit 1; }
command -v feh >/dev/null || { echo "paint_vs_feh: feh is missing; run scripts/setup.sh bench" >&2; exit 1; }

[ -x "$out/firstpaint" ] || cc -O2 "$probe_src/firstpaint.c" -lX11 -o "$out/firstpaint"
[ -x "$out/nextpaint" ] || cc -O2 "$probe_src/nextpaint.c" -lX11 -lXtst -o "$out/nextpaint"
[ -s "$out/big12.png" ] || sh "$probe_src/make-fixtures.sh" "$out" >/dev/null
for c in red lime blue; do
  [ -s "$out/next-$c.jpg" ] || convert -size 4000x3000 "xc:$c" -quality 90 "$out/next-$c.jpg"
done

prepare_settings
start_spinner_if_busy

lesser() { awk -v a="$1" -v b="$2" 'BEGIN {print (b > 0 && (b < a || a <= 0) ? b : a)}'; }

# Every viewer centres a picture larger than the screen: korvacm at its own size, the others
# whole or scaled to fit; the probe looks for the red block at the picture's middle (block B).
viewers=(korvacm)
for v in feh nsxiv qimgv; do
  if command -v "$v" >/dev/null; then viewers+=("$v"); else echo "paint_vs_feh: $v is not installed; left out" >&2; fi
done
run_viewer() { # run_viewer VIEWER PICTURE
  case $1 in
  korvacm) "$out/firstpaint" -q -p c,c -- "$korvacm" "$(pwd)/$out/$2" ;;
  feh) "$out/firstpaint" -q -p c,c -- feh --borderless --no-menus "$out/$2" ;;
  *) "$out/firstpaint" -q -p c,c -- "$1" "$out/$2" ;;
  esac
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
declare -A paint mem
n=${#viewers[@]}
for pic in "${pictures[@]}"; do
  for ((r = 0; r < rounds; r++)); do
    for ((i = 0; i < n; i++)); do
      v=${viewers[$(((i + r) % n))]}
      line=$(run_viewer "$v" "$pic" || true)
      paint[$v,$pic]+="$(echo "$line" | field paint_ms) "
      mem[$v,$pic]+="$(echo "$line" | field hwm_kb) "
    done
  done
done

mode=quiet
[ "$busy" = 1 ] && mode="busy (a spinner at nice 19 on one core)"
echo "first paint and peak memory at first paint, medians of $rounds interleaved rounds; $mode"
printf '%-11s' picture
for v in "${viewers[@]}"; do printf ' %17s' "$v"; done
printf ' %9s %9s %9s\n' "x feh" "x light" "mem x feh"
for pic in "${pictures[@]}"; do
  printf '%-11s' "$pic"
  declare -A pm=() mm=()
  for v in "${viewers[@]}"; do
    pm[$v]=$(echo ${paint[$v,$pic]} | tr ' ' '\n' | median)
    mm[$v]=$(echo ${mem[$v,$pic]} | tr ' ' '\n' | median)
    printf ' %7.1f ms %4.0f MB' "${pm[$v]}" "$(awk -v k="${mm[$v]}" 'BEGIN {print k / 1024}')"
  done
  light=$(lesser "${pm[feh]}" "${pm[nsxiv]:-0}")
  printf ' %8.2fx %8.2fx %8.2fx\n' "$(ratio "${pm[korvacm]}" "${pm[feh]}")" "$(ratio "${pm[korvacm]}" "$light")" \
    "$(ratio "${mm[korvacm]}" "${mm[feh]}")"
done
echo "(x light: korvacm's time over the faster of feh and nsxiv)"

# Right to the next 12 MP picture, with time for the neighbour to be read meanwhile.
steps=$("$out/nextpaint" -q -p 200,200 -K Right -s 1500 -C 255,0,0/0,255,0/0,0,255 -- \
  "$korvacm" "$(pwd)/$out/next-red.jpg" "$(pwd)/$out/next-lime.jpg" "$(pwd)/$out/next-blue.jpg" || true)
fsteps=$("$out/nextpaint" -q -p 200,200 -K Right -s 1500 -C 255,0,0/0,255,0/0,0,255 -- \
  feh --borderless --no-menus "$out/next-red.jpg" "$out/next-lime.jpg" "$out/next-blue.jpg" || true)
kn=$(echo "$steps" | grep -v '^step=0 ' | field ms | median)
fn=$(echo "$fsteps" | grep -v '^step=0 ' | field ms | median)
printf 'Right -> next 12 MP picture: korvacm %.1f ms, feh %.1f ms, %.2fx\n' "$kn" "$fn" "$(ratio "$kn" "$fn")"
echo "load (1, 5, 15 min) before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg), on $(nproc) cores"
