#!/bin/bash
# The tour of the program's windows on one desktop: a virtual display of
# the given size under a window manager (openbox), with a top panel of the
# given height where one is given. On it, one start of the program on the
# simulated bench for each text size given, one after the other, its
# scripted run opening every window and sheet in each look given for that
# size in turn (a look after the first taken on while the program runs, as
# when the desktop changes its own) and writing down what it finds (tour.txt,
# a picture of each window beside it, kept in a folder of the size and look).
# After the last look, SIGTERM: the program must end with status 0 and no
# sanitizer report, and each tour must have ended and found no fault. The
# display server picks a free display number itself (-displayfd).
#
#   tour_run.sh [--font POINTS] [--dpi DPI] PROGRAM PANEL OUTPUT WIDTHxHEIGHT PANEL_HEIGHT SCALE:LOOK[+LOOK]...
#
# e.g. `... 1366x768 32 1.0:light+dark 1.5:light`: OUTPUT/1.0 holds the first
# start's own folders and output, OUTPUT/1.0/light and OUTPUT/1.0/dark its
# two tours; OUTPUT/desktop the display's and the window manager's.
#
# The desktop's own settings, as a technician's desktop has them: --font the
# desktop's font size in points, handed to the program as a GNOME desktop
# hands it (the GTK platform theme reading the desktop's GTK settings);
# --dpi the screen's logical resolution (Xft.dpi, as the desktop's scaling
# sets it: 192 is a scale factor of 2).
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../desktop_program.sh"
font="" dpi=""
while [ $# -gt 0 ]; do
  case "$1" in
    --font) font="$2"; shift 2 ;;
    --dpi) dpi="$2"; shift 2 ;;
    *) break ;;
  esac
done
program="$1" panel="$2" out="$3" screen="$4" panel_height="$5"
shift 5
[ $# -gt 0 ] || { echo "no text size to tour"; exit 1; }
rm -rf "$out"
desk="$out/desktop"
desktop_home "$desk"
number="$desk/display-number"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done' EXIT
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$number" 2>"$desk/xvfb.txt" &
pids+=($!)
for _ in $(seq 1 300); do
  [ -s "$number" ] && break
  sleep 0.1
done
display=":$(cat "$number")"
[ "$display" != ":" ] || { echo "the virtual display never started"; exit 1; }
if [ -n "$dpi" ]; then
  echo "Xft.dpi: $dpi" | DISPLAY="$display" xrdb -merge || { echo "the screen's resolution could not be set"; exit 1; }
fi
DISPLAY="$display" openbox --sm-disable >"$desk/openbox.txt" 2>&1 &
pids+=($!)
desktop=($!)
if [ "$panel_height" -gt 0 ]; then
  DISPLAY="$display" "$panel" "$panel_height" >"$desk/panel.txt" 2>&1 &
  pids+=($!)
  desktop+=($!)
fi
# The work area stands once the window manager has taken the panel in
# (about a second; 30 s at the most, on a loaded machine).
want="$([ "$panel_height" -gt 0 ] && echo "0, $panel_height," || echo "0, 0,")"
stood=""
for _ in $(seq 1 300); do
  DISPLAY="$display" xprop -root _NET_WORKAREA 2>/dev/null | grep -q "= $want" && { stood=1; break; }
  for p in "${desktop[@]}"; do kill -0 "$p" 2>/dev/null || break 2; done
  sleep 0.1
done
# A tour on a desktop without its window manager or panel would find faults
# that are the desktop's: the run fails, saying which did not start.
if [ -z "$stood" ]; then
  echo "the desktop's work area never became $want...: the window manager or the panel did not start, or not within 30 s"
  echo "the display's own word: $(DISPLAY="$display" xprop -root _NET_WORKAREA _NET_SUPPORTING_WM_CHECK 2>&1 | tr '\n' ' ')"
  for p in openbox panel; do
    [ -s "$desk/$p.txt" ] && { echo "$p:"; tail -5 "$desk/$p.txt"; }
  done
  exit 1
fi

# Faults found and not yet mended are listed, each a pattern, beside this
# script: they are told but do not fail the run; any other fault does.
patterns="$desk/known-patterns"
grep -v '^#' "$here/known_faults.txt" 2>/dev/null | grep -v '^$' >"$patterns"

failed=0
for run in "$@"; do
  scale="${run%%:*}"
  IFS=+ read -r -a looks <<<"${run#*:}"
  dir="$out/$scale"
  program_folders "$dir"
  mkdir -p "$dir"/config/Veltrix
  printf '{"textScale": %s}\n' "$scale" >"$dir/config/Veltrix/settings.json"
  theme=()
  if [ -n "$font" ]; then
    mkdir -p "$dir/config/gtk-3.0"
    printf '[Settings]\ngtk-font-name=DejaVu Sans %s\n' "$font" >"$dir/config/gtk-3.0/settings.ini"
    theme=(QT_QPA_PLATFORMTHEME=gtk3)
  fi
  tours=""
  for look in "${looks[@]}"; do tours="${tours:+$tours,}$look=$dir/$look/tour.txt"; done
  last="$dir/${looks[-1]}/tour.txt"
  echo "== text size $scale, ${looks[*]}${font:+, desktop font $font pt}${dpi:+, $dpi dpi}"
  start_program "$program" "$dir" "$display" "${theme[@]}" VELTRIX_AUTO_APPEARANCE="${looks[0]}" \
    VELTRIX_AUTO_TOUR="$tours"
  for _ in $(seq 1 $((3000 * ${#looks[@]}))); do
    grep -qs "tour done" "$last" && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.2
  done
  end_program ", before the last tour was done"
  for look in "${looks[@]}"; do
    tour="$dir/$look/tour.txt"
    echo "-- $scale $look"
    cat "$tour" 2>/dev/null
    grep -qs "tour done" "$tour" || { echo "the tour did not end"; tail -20 "$dir/stderr.txt"; failed=1; }
    faults="$(grep -s "^fault" "$tour")"
    if [ -n "$faults" ]; then
      new_faults="$(if [ -s "$patterns" ]; then echo "$faults" | grep -v -E -f "$patterns"; else echo "$faults"; fi)"
      echo "$(echo "$faults" | wc -l) faults found, $(echo -n "$new_faults" | grep -c .) not known"
      if [ -n "$new_faults" ]; then
        echo "not known:"
        echo "$new_faults"
        failed=1
      fi
    fi
  done
done
exit "$failed"
