#!/usr/bin/env bash
# First paint, peak memory and the next picture's paint of korvacm beside feh, timed from
# outside with the paintprobe tools, the viewers interleaved; prints medians and ratios.
# Not part of the test suite. Run it on a private display:
#   scripts/xrun bench/paint_vs_feh.sh [ROUNDS]        (default 7 rounds)
# PAINTPROBE points at the probe sources (default ../shared/tools/paintprobe beside the
# checkout); the probes and the fixtures are built into build/bench-paint.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-7}
probe_src=${PAINTPROBE:-$(cd .. && pwd)/shared/tools/paintprobe}
out=build/bench-paint
bin=build/bin
mkdir -p "$out"
[ -n "${DISPLAY:-}" ] || { echo "paint_vs_feh: no display; run it under scripts/xrun" >&2; exit 1; }
command -v feh >/dev/null || { echo "paint_vs_feh: feh is missing; run scripts/setup.sh bench" >&2; exit 1; }

[ -x "$out/firstpaint" ] || cc -O2 "$probe_src/firstpaint.c" -lX11 -o "$out/firstpaint"
[ -x "$out/nextpaint" ] || cc -O2 "$probe_src/nextpaint.c" -lX11 -lXtst -o "$out/nextpaint"
[ -s "$out/big12.png" ] || sh "$probe_src/make-fixtures.sh" "$out" >/dev/null
for c in red lime blue; do
  [ -s "$out/next-$c.jpg" ] || convert -size 4000x3000 "xc:$c" -quality 90 "$out/next-$c.jpg"
done

# The program opens only after the main application's first run, and as after an earlier
# start of its own (no greeting).
"$bin/korva-main" init >/dev/null
"$bin/korva-main" set Addon.Dovodi "$(pwd)/$bin" >/dev/null
export KORVA_SITE_BASE=http://127.0.0.1:9

median() { sort -n | awk '{a[NR]=$1} END {if (NR==0) print "nan"; else if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {print (b > 0 ? a / b : 0)}'; }
field() { tr ' ' '\n' | sed -n "s/^$1=//p"; }

declare -A paint mem
for pic in big24.jpg big12.png hd.jpg; do
  for ((r = 0; r < rounds; r++)); do
    # korvacm shows a picture larger than the screen from its top-left corner (red block A);
    # feh centres it (red block B).
    k=$("$out/firstpaint" -q -p 200,200 -- "$bin/korvacm" "$(pwd)/$out/$pic" || true)
    f=$("$out/firstpaint" -q -p c,c -- feh --borderless --no-menus "$out/$pic" || true)
    paint[k,$pic]+="$(echo "$k" | field paint_ms) "
    paint[f,$pic]+="$(echo "$f" | field paint_ms) "
    mem[k,$pic]+="$(echo "$k" | field hwm_kb) "
    mem[f,$pic]+="$(echo "$f" | field hwm_kb) "
  done
done

printf '%-34s %12s %12s %8s\n' "measure (medians of $rounds)" korvacm feh ratio
for pic in big24.jpg big12.png hd.jpg; do
  km=$(echo ${paint[k,$pic]} | tr ' ' '\n' | median)
  fm=$(echo ${paint[f,$pic]} | tr ' ' '\n' | median)
  printf '%-34s %9.1f ms %9.1f ms %7.2fx\n' "first paint $pic" "$km" "$fm" "$(ratio "$km" "$fm")"
done
km=$(echo ${mem[k,big24.jpg]} | tr ' ' '\n' | median)
fm=$(echo ${mem[f,big24.jpg]} | tr ' ' '\n' | median)
printf '%-34s %9.0f kB %9.0f kB %7.2fx\n' "peak memory big24.jpg" "$km" "$fm" "$(ratio "$km" "$fm")"

# Right to the next 12 MP picture, with time for the neighbour to be read meanwhile.
steps=$("$out/nextpaint" -q -p 200,200 -K Right -s 1500 -C 255,0,0/0,255,0/0,0,255 -- \
  "$bin/korvacm" "$(pwd)/$out/next-red.jpg" "$(pwd)/$out/next-lime.jpg" "$(pwd)/$out/next-blue.jpg" || true)
fsteps=$("$out/nextpaint" -q -p 200,200 -K Right -s 1500 -C 255,0,0/0,255,0/0,0,255 -- \
  feh --borderless --no-menus "$out/next-red.jpg" "$out/next-lime.jpg" "$out/next-blue.jpg" || true)
kn=$(echo "$steps" | grep -v '^step=0 ' | field ms | median)
fn=$(echo "$fsteps" | grep -v '^step=0 ' | field ms | median)
printf '%-34s %9.1f ms %9.1f ms %7.2fx\n' "Right -> next 12 MP picture" "$kn" "$fn" "$(ratio "$kn" "$fn")"
echo "load while measuring: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
