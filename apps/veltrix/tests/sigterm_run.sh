#!/bin/sh
# Starts the program on the simulated bench under a virtual display, waits
# until its main window has shown, sends SIGTERM and expects a clean exit
# (status 0) through the quit handshake.
set -u
program="$1"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
VELTRIX_REPORT_START=1 xvfb-run -a "$program" --simulated 2>"$log" &
runner=$!
for _ in $(seq 1 300); do
  grep -q "main window shown" "$log" && break
  sleep 0.1
done
grep -q "main window shown" "$log" || { echo "the window never showed"; cat "$log"; kill "$runner"; exit 1; }
sleep 1
app=$(pgrep -P "$runner" -x veltrix)
[ -n "$app" ] || { echo "no program under xvfb-run $runner"; exit 1; }
kill -TERM "$app"
wait "$runner"
status=$?
cat "$log"
echo "exit $status"
exit "$status"
