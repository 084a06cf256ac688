#!/usr/bin/env bash
# Starts of korvacm timed from outside with the paintprobe firstpaint tool, side by side:
#  - a start on "FOLDER/*.jpg" over a folder of FILES pictures against the same start over a
#    folder of one picture; the difference is what the folder costs the first paint, and is
#    set beside find(1) listing the same folder;
#  - the first start of a day while the product site accepts connections and never answers
#    (korva-site in its stall mode on 127.0.0.1) against an ordinary start beside it.
# Medians of the rounds, the runs interleaved. Not part of the test suite. Run it on a
# private display:
#   scripts/xrun bench/start_vs_find.sh [ROUNDS] [FILES]     (default 7 rounds, 100000 files)
# PAINTPROBE points at the probe sources (default ../shared/tools/paintprobe beside the
# checkout); KORVACM at another build of the program to measure (default build/bin/korvacm).
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/common.sh
rounds=${1:-7}
files=${2:-100000}
probe_src=${PAINTPROBE:-$(cd .. && pwd)/shared/tools/paintprobe}
bin=build/bin
korvacm=${KORVACM:-$bin/korvacm}
out=build/bench-start
mkdir -p "$out"
[ -n "${DISPLAY:-}" ] || { echo "start_vs_find: no display; run it under scripts/xrun" >&2; exit 1; }
[ -x "$out/firstpaint" ] || cc -O2 "$probe_src/firstpaint.c" -lX11 -o "$out/firstpaint"

# A small red picture; the big folder holds it first in name order, and the neighbours read
# ahead are real pictures too. The other names are empty files: a folder of a hundred
# thousand real pictures would take gigabytes and measure nothing more.
[ -s "$out/red.jpg" ] || convert -size 400x300 xc:red -quality 90 "$out/red.jpg"
one=$out/one
many=$out/many-$files
if [ ! -d "$many" ]; then
  rm -rf "$many.part"
  mkdir -p "$many.part"
  python3 - "$out/red.jpg" "$many.part" "$files" <<'EOF'
import os, shutil, sys
red, folder, files = sys.argv[1], sys.argv[2], int(sys.argv[3])
for i in range(files):
    name = os.path.join(folder, "p%06d.jpg" % i)
    if i < 3:
        shutil.copyfile(red, name)
    else:
        open(name, "wb").close()
EOF
  mv "$many.part" "$many"
fi
mkdir -p "$one"
[ -e "$one/p000000.jpg" ] || cp "$out/red.jpg" "$one/p000000.jpg"

# The program opens only after the main application's first run, and as after an earlier
# start of its own (no greeting).
"$bin/korva-main" init >/dev/null
"$bin/korva-main" set Addon.Dovodi "$(pwd)/$bin" >/dev/null

# A site that takes every request and never answers.
site_log=$out/site.out
requests=$out/requests.log
rm -f "$requests"
"$bin/korva-site" --root "$out" --mode stall --log "$requests" >"$site_log" 2>/dev/null &
site_pid=$!
trap 'kill "$site_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$site_log" ] && break; sleep 0.05; done
export KORVA_SITE_BASE=$(head -n1 "$site_log")

paint() { "$out/firstpaint" -q -p 200,200 -T 30000 -- "$korvacm" "$@" | field paint_ms || echo nan; }
today=$(date +%Y%m%d)
yesterday=$(date -d yesterday +%Y%m%d)
find_ms() {
  local t0=$EPOCHREALTIME
  find "$many" -maxdepth 1 -type f -iname '*.jpg' >/dev/null
  awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.1f", (b - a) * 1000}'
}

# One start first, untimed: the very first start after the main application's first run
# asks the site for the locale and waits for it, which is no start of a day.
paint "$(pwd)/$one/p000000.jpg" >/dev/null
rm -f "$requests"

big="" small="" finds="" usual="" daily=""
for ((r = 0; r < rounds; r++)); do
  "$bin/korva-main" set Addon.Dovodi.LastRun "$today" >/dev/null
  big+="$(paint "$(pwd)/$many/*.jpg") "
  small+="$(paint "$(pwd)/$one/*.jpg") "
  finds+="$(find_ms) "
  usual+="$(paint "$(pwd)/$one/p000000.jpg") "
  "$bin/korva-main" set Addon.Dovodi.LastRun "$yesterday" >/dev/null
  daily+="$(paint "$(pwd)/$one/p000000.jpg") "
done
# The stand-in should have seen one request (the usage report) per first start of a day.
reports=$(grep -c "^GET " "$requests" 2>/dev/null || true)

bm=$(echo $big | tr ' ' '\n' | median)
sm=$(echo $small | tr ' ' '\n' | median)
fm=$(echo $finds | tr ' ' '\n' | median)
um=$(echo $usual | tr ' ' '\n' | median)
dm=$(echo $daily | tr ' ' '\n' | median)
added=$(awk -v a="$bm" -v b="$sm" 'BEGIN {print a - b}')
printf '%-58s %10s\n' "measure (medians of $rounds rounds)" ms
printf '%-58s %10.1f\n' "first paint, start on a pattern over $files files" "$bm"
printf '%-58s %10.1f\n' "first paint, start on a pattern over one file" "$sm"
printf '%-58s %10.1f\n' "time the $files files add" "$added"
printf '%-58s %10.1f\n' "find over the same folder" "$fm"
printf '%-58s %9.2fx  (goal <= 1.0x)\n' "added time / find" "$(ratio "$added" "$fm")"
printf '%-58s %10.1f\n' "first paint, ordinary start" "$um"
printf '%-58s %10.1f\n' "first paint, first start of a day, site never answers" "$dm"
printf '%-58s %9.2fx  (goal <= 1.1x)\n' "first start of a day / ordinary start" "$(ratio "$dm" "$um")"
echo "requests the stalled site received: ${reports:-0} (for $rounds first starts of a day)"
echo "load while measuring: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
