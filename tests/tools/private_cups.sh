#!/usr/bin/env bash
# private_cups.sh start DIR   starts a CUPS daemon of its own in the empty folder DIR, listening
#                             only on DIR/cups.sock, with one printer "KorvaPDF" (the generic
#                             PDF driver, writing every job to DIR/printed.pdf) as the default;
#                             prints the CUPS_SERVER value that reaches it.
# private_cups.sh stop DIR    stops that daemon.
# Exits 3 with the reason on standard error when no daemon can be had here (no cupsd, no
# rights); the print test then fails and says so.
set -uo pipefail

cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: private_cups.sh start|stop DIR" >&2; exit 2; }

if [ "$cmd" = stop ]; then
  [ -s "$dir/cupsd.pid" ] && kill -TERM "$(cat "$dir/cupsd.pid")" 2>/dev/null
  exit 0
fi

cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
lpadmin=$(command -v lpadmin || echo /usr/sbin/lpadmin)
ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
for need in "$cupsd" "$lpadmin" "$ppd"; do
  [ -e "$need" ] || { echo "private_cups: $need is missing (scripts/setup.sh installs it)" >&2; exit 3; }
done

# The filters run as an unprivileged user; they must reach the spool and the output.
mkdir -p "$dir"/{spool/tmp,state,cache,log,ppd}
chmod -R a+rwX "$dir"
group=$(id -gn)
cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
StateDir $dir/state
CacheDir $dir/cache
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
FileDevice Yes
SystemGroup $group root
CONF
cat >"$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

"$cupsd" -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
pid=$!
echo "$pid" >"$dir/cupsd.pid"
for _ in $(seq 200); do
  [ -S "$dir/cups.sock" ] && break
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "private_cups: cupsd did not start:" >&2
    cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null >&2
    exit 3
  fi
  sleep 0.05
done
[ -S "$dir/cups.sock" ] || { echo "private_cups: cupsd made no socket" >&2; exit 3; }

export CUPS_SERVER="$dir/cups.sock"
if ! "$lpadmin" -p KorvaPDF -E -v "file://$dir/printed.pdf" -P "$ppd" -o PageSize=A4 >"$dir/log/lpadmin.out" 2>&1 \
  || ! "$lpadmin" -d KorvaPDF >>"$dir/log/lpadmin.out" 2>&1; then
  echo "private_cups: the printer could not be set up:" >&2
  cat "$dir/log/lpadmin.out" "$dir/log/error_log" 2>/dev/null >&2
  kill -TERM "$pid" 2>/dev/null
  exit 3
fi
echo "$CUPS_SERVER"
