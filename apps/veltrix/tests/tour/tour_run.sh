#!/bin/bash
# The tour of the program's windows on one desktop: a virtual display of
# the given size under a window manager (openbox), with a top panel of the
# given height where one is given, the program on the simulated bench at a
# text size and in an appearance, its scripted run opening every window and
# sheet and writing down what it finds (tour.txt, a picture of each window
# beside it, kept in the output folder). Then SIGTERM: the program must end
# with status 0 and no sanitizer report, and the tour must have found no
# fault. The display server picks a free display number itself (-displayfd).
#
#   tour_run.sh PROGRAM PANEL OUTPUT WIDTHxHEIGHT PANEL_HEIGHT SCALE light|dark
set -u
here="$(cd "$(dirname "$0")" && pwd)"
program="$1" panel="$2" out="$3" screen="$4" panel_height="$5" scale="$6" appearance="$7"
rm -rf "$out"
mkdir -p "$out"/home "$out"/config/Veltrix "$out"/data "$out"/state "$out"/cache "$out"/runtime "$out"/captures \
  "$out"/logs "$out"/running "$out"/gdtf "$out"/share-cache
chmod 700 "$out"/runtime
printf '{"textScale": %s}\n' "$scale" >"$out/config/Veltrix/settings.json"
# The desktop's own programs keep their files in the run's folder too.
export HOME="$out/home" XDG_CONFIG_HOME="$out/config" XDG_CACHE_HOME="$out/cache" XDG_DATA_HOME="$out/data" \
  XDG_STATE_HOME="$out/state" XDG_RUNTIME_DIR="$out/runtime"
number="$out/display-number"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done' EXIT
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$number" 2>"$out/xvfb.txt" &
pids+=($!)
for _ in $(seq 1 300); do
  [ -s "$number" ] && break
  sleep 0.1
done
display=":$(cat "$number")"
[ "$display" != ":" ] || { echo "the virtual display never started"; exit 1; }
DISPLAY="$display" openbox --sm-disable >"$out/openbox.txt" 2>&1 &
pids+=($!)
if [ "$panel_height" -gt 0 ]; then
  DISPLAY="$display" "$panel" "$panel_height" >"$out/panel.txt" 2>&1 &
  pids+=($!)
fi
# The work area stands once the window manager has taken the panel in.
want="$([ "$panel_height" -gt 0 ] && echo "0, $panel_height," || echo "0, 0,")"
for _ in $(seq 1 100); do
  DISPLAY="$display" xprop -root _NET_WORKAREA 2>/dev/null | grep -q "= $want" && break
  sleep 0.1
done

cd "$out/home" || exit 1
env -i PATH="$PATH" LANG="${LANG:-C.UTF-8}" ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" \
  UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" HOME="$out/home" XDG_CONFIG_HOME="$out/config" \
  XDG_DATA_HOME="$out/data" XDG_STATE_HOME="$out/state" XDG_CACHE_HOME="$out/cache" XDG_RUNTIME_DIR="$out/runtime" \
  VELTRIX_CAPTURES_DIR="$out/captures" VELTRIX_LOG_DIR="$out/logs" VELTRIX_RUNNING_DIR="$out/running" \
  VELTRIX_GDTF_DIR="$out/gdtf" VELTRIX_SHARE_CACHE="$out/share-cache" VELTRIX_SERVER_FILE="$out/server.json" \
  VELTRIX_PID_LIBRARY_URL=http://127.0.0.1:9/pids/ VELTRIX_APP_FEED_URL=http://127.0.0.1:9/feed.json \
  DBUS_SESSION_BUS_ADDRESS=disabled: DISPLAY="$display" QT_QPA_PLATFORM=xcb \
  VELTRIX_AUTO_SIM=1 VELTRIX_AUTO_APPEARANCE="$appearance" VELTRIX_AUTO_TOUR="$out/tour/tour.txt" \
  "$program" >"$out/stdout.txt" 2>"$out/stderr.txt" &
app=$!
for _ in $(seq 1 3000); do
  grep -qs "tour done" "$out/tour/tour.txt" && break
  kill -0 "$app" 2>/dev/null || break
  sleep 0.2
done
status=0
if kill -0 "$app" 2>/dev/null; then
  kill -TERM "$app"
  wait "$app"
  status=$?
else
  wait "$app"
  status=$?
  echo "the program ended by itself, status $status, before the tour was done"
  [ "$status" -eq 0 ] && status=1
fi
cat "$out/tour/tour.txt" 2>/dev/null
failed=0
[ "$status" -eq 0 ] || { echo "exit status $status"; failed=1; }
if grep -q "Sanitizer\|runtime error:" "$out/stderr.txt"; then
  echo "sanitizer report:"
  grep -m 40 -A 30 "Sanitizer\|runtime error:" "$out/stderr.txt"
  failed=1
fi
grep -qs "tour done" "$out/tour/tour.txt" || { echo "the tour did not end"; tail -20 "$out/stderr.txt"; failed=1; }
# Faults found and not yet mended are listed, each a pattern, beside this
# script: they are told but do not fail the run; any other fault does.
known="$here/known_faults.txt"
patterns="$out/known-patterns"
grep -v '^#' "$known" 2>/dev/null | grep -v '^$' >"$patterns"
faults="$(grep -s "^fault" "$out/tour/tour.txt")"
if [ -n "$faults" ]; then
  new_faults="$(if [ -s "$patterns" ]; then echo "$faults" | grep -v -E -f "$patterns"; else echo "$faults"; fi)"
  echo "$(echo "$faults" | wc -l) faults found, $(echo -n "$new_faults" | grep -c .) not known"
  if [ -n "$new_faults" ]; then
    echo "not known:"
    echo "$new_faults"
    failed=1
  fi
fi
exit "$failed"
