# Shared by the whole-process benchmarks (sourced, with $bin set to the build's bin folder).

# The program opens only after the main application's first run, and as after an earlier
# start of its own (no greeting); no site answers, so nothing waits on the network.
prepare_settings() {
  "$bin/korva-main" init >/dev/null
  "$bin/korva-main" set Addon.Dovodi "$(pwd)/$bin" >/dev/null
  export KORVA_SITE_BASE=http://127.0.0.1:9
}

# With busy=1, one core is kept busy by a spinner at the lowest priority until the script ends.
spinner=""
stop_spinner() { [ -z "$spinner" ] || { kill "$spinner" 2>/dev/null; wait "$spinner" 2>/dev/null || true; }; }
start_spinner_if_busy() {
  trap stop_spinner EXIT
  if [ "${busy:-0}" = 1 ]; then
    nice -n 19 sh -c 'while :; do :; done' &
    spinner=$!
  fi
}

# The median of the numbers on standard input, one a line ("nan" for none).
median() { sort -n | awk '{a[NR]=$1} END {if (NR==0) print "nan"; else if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
# a over b (0 when b is not above 0).
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {print (b > 0 ? a / b : 0)}'; }
# The value of NAME=value among the words of standard input.
field() { tr ' ' '\n' | sed -n "s/^$1=//p"; }
