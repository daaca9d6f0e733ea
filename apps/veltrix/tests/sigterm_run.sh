#!/bin/sh
# Starts the program on the simulated bench under a virtual display, waits
# until its main window has shown, sends SIGTERM and expects a clean exit
# (status 0) through the quit handshake. The display server picks a free
# display number itself and tells it (-displayfd): two test runs started at
# the same moment never share a display, as they could when each guessed one.
# The program runs with a home, XDG folders and a runtime folder of its own
# (its single-instance lock lives there), removed after.
set -u
program="$1"
log=$(mktemp)
number=$(mktemp)
home=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -f "$log" "$number"; rm -rf "$home"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" 2>/dev/null &
xvfb=$!
for _ in $(seq 1 300); do
  [ -s "$number" ] && break
  sleep 0.1
done
mkdir -m 700 "$home/runtime"
display=$(cat "$number")
[ -n "$display" ] || { echo "the virtual display never started"; exit 1; }
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_STATE_HOME="$home/.local/state" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" \
  DISPLAY=":$display" VELTRIX_REPORT_START=1 "$program" --simulated 2>"$log" &
app=$!
for _ in $(seq 1 300); do
  grep -q "main window shown" "$log" && break
  sleep 0.1
done
grep -q "main window shown" "$log" || { echo "the window never showed"; cat "$log"; kill "$app"; exit 1; }
sleep 1
kill -TERM "$app"
wait "$app"
status=$?
cat "$log"
echo "exit $status"
exit "$status"
