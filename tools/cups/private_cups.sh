#!/bin/sh
# A print system of its own for the tests: a CUPS daemon whose every file
# (configuration, spool, logs, the PDF printer's output) lives under DIR, with
# one PDF queue. Nothing outside DIR changes: the daemon runs in a mount
# namespace of its own where DIR's configuration stands in for /etc/cups (the
# PDF backend only reads its settings there).
#
#   private_cups.sh start DIR   starts it; clients then use CUPS_SERVER=DIR/cups.sock
#   private_cups.sh stop DIR    stops it
#
# Needs root (the PDF backend runs only as root) and the packages cups and
# printer-driver-cups-pdf.
set -eu
action=${1:?start or stop}
dir=${2:?the folder of the print system}
queue=${FOTELLE_TEST_QUEUE:-FotelleTestPDF}

stop() {
  if [ -f "$dir/cupsd.pid" ]; then
    kill "$(cat "$dir/cupsd.pid")" 2>/dev/null || true
    rm -f "$dir/cupsd.pid"
  fi
}

if [ "$action" = stop ]; then
  stop
  exit 0
fi

stop
if [ "$(id -u)" -ne 0 ]; then
  # A developer's own account: no print system, and the tests that print skip.
  echo "The test print system needs root; the tests that print will skip." >&2
  exit 0
fi
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
etc="$dir/etc"
# Job numbers start again at 1, and so would the PDF files' names.
rm -rf "$dir/cups.sock" "$etc" "$dir/spool" "$dir/cache" "$dir/state" "$dir/log" "$dir/out"
mkdir -p "$etc/ppd" "$etc/ssl" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/out"
chmod 0755 "$dir" "$etc" "$dir/out"
chmod 0710 "$dir/spool"
chmod 1770 "$dir/spool/tmp"
chgrp lp "$dir/spool" "$dir/spool/tmp" 2>/dev/null || true

cat > "$etc/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat > "$etc/cups-files.conf" <<CONF
ServerRoot $etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
SystemGroup root
FileDevice No
CONF
cat > "$etc/cups-pdf.conf" <<CONF
Out $dir/out
AnonDirName $dir/out
Spool $dir/spool/cups-pdf
Label 1
TitlePref 1
UserUMask 0022
Log $dir/log
LogType 3
CONF
mkdir -p "$dir/spool/cups-pdf"
cp /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd "$etc/ppd/$queue.ppd"

# The daemon, in a namespace where its configuration is /etc/cups.
unshare --mount --propagation private sh -c "
  mount --bind '$etc' /etc/cups
  exec /usr/sbin/cupsd -f -c '$etc/cupsd.conf' -s '$etc/cups-files.conf'
" </dev/null >"$dir/log/cupsd.out" 2>&1 &
echo $! >"$dir/cupsd.pid"
export CUPS_SERVER="$dir/cups.sock"
tries=0
until lpstat -r 2>/dev/null | grep -q "is running"; do
  tries=$((tries + 1))
  if [ $tries -gt 100 ]; then
    echo "The test print system did not start; its log:" >&2
    cat "$dir/log/error_log" >&2 2>/dev/null || true
    exit 1
  fi
  sleep 0.1
done
lpadmin -p "$queue" -v cups-pdf:/ -P "$etc/ppd/$queue.ppd" 2>/dev/null
lpadmin -p "$queue" -o printer-is-shared=false
cupsenable "$queue"
cupsaccept "$queue"
lpadmin -d "$queue"
echo "CUPS_SERVER=$dir/cups.sock"
