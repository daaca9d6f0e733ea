#!/bin/bash
# The desktop's font changed while the program runs, as a GTK desktop
# changes it: a virtual display under a window manager (openbox), its GTK
# settings served over XSETTINGS (xsettingsd, as a desktop's settings daemon
# serves them) with the font at 9 points; the program started there on the
# simulated bench through Qt's GTK platform theme, opening the rig sheet and
# writing down its windows (VELTRIX_AUTO_DESKTOP_FONT); then the desktop's
# font set to 14 points while it runs. The program must take the new font
# on: the text, the sidebar's rows and the sheet's columns as much larger,
# the columns filling the sheet's pane without scrolling sideways, and no
# button or label cut, before and after; then SIGTERM: status 0 and no
# sanitizer report. The records and pictures stay in OUTPUT.
#
#   desktop_font_run.sh PROGRAM OUTPUT
set -u
. "$(dirname "$0")/desktop_program.sh"
program="$(realpath "$1")" out="$2"
rm -rf "$out"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
program_folders "$out"
desk="$out/desktop"
desktop_home "$desk"
number="$desk/display-number"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done' EXIT
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$number" 2>"$desk/xvfb.txt" &
pids+=($!)
for _ in $(seq 1 300); do
  [ -s "$number" ] && break
  sleep 0.1
done
display=":$(cat "$number")"
[ "$display" != ":" ] || { echo "the virtual display never started"; exit 1; }
DISPLAY="$display" openbox --sm-disable >"$desk/openbox.txt" 2>&1 &
pids+=($!)
settings="$desk/xsettingsd.conf"
printf 'Gtk/FontName "DejaVu Sans 9"\n' >"$settings"
DISPLAY="$display" xsettingsd -c "$settings" >"$desk/xsettingsd.txt" 2>&1 &
xsettings=$!
pids+=($xsettings)
# The window manager and the settings stand before the program starts (a
# second, 30 s at the most on a loaded machine).
stood=""
for _ in $(seq 1 300); do
  if DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" &&
    grep -qs "Took ownership of selection" "$desk/xsettingsd.txt"; then
    stood=1
    break
  fi
  sleep 0.1
done
[ -n "$stood" ] || { echo "the window manager or the settings daemon did not start within 30 s"; tail -5 "$desk"/*.txt; exit 1; }

records="$out/font/windows.txt"
start_program "$program" "$out" "$display" QT_QPA_PLATFORMTHEME=gtk3 VELTRIX_AUTO_DESKTOP_FONT="$records"
pids+=($app)

# Waits (10 min at the most: a sanitizer build on a loaded machine) for the
# program's record number $1.
records_in() { grep -c "^font" "$records" 2>/dev/null || echo 0; }
wait_record() {
  for _ in $(seq 1 3000); do
    [ "$(records_in)" -ge "$1" ] && return 0
    kill -0 "$app" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
failed=0
if wait_record 1; then
  printf 'Gtk/FontName "DejaVu Sans 14"\n' >"$settings"
  kill -HUP "$xsettings"
  wait_record 2 || { echo "the program wrote nothing after the desktop's font changed to 14 points"; failed=1; }
else
  echo "the program never wrote down its windows"
  failed=1
fi
end_program ""
echo "the program's records:"
cat "$records" 2>/dev/null
[ "$failed" -eq 0 ] || { tail -20 "$out/stderr.txt"; exit 1; }

# Each record's value after a word: field RECORD WORD.
field() { grep "^font" "$records" | sed -n "$1p" | sed -E "s/.* $2 ([^ ]+).*|^$2 ([^ ]+).*/\1\2/"; }
check() { echo "$1" | awk '{ exit !('"$2"') }' || { echo "not so: $3 ($1)"; failed=1; }; }
for n in 1 2; do
  check "$(field $n cut-main) $(field $n cut-sheet)" '$1 == 0 && $2 == 0' "record $n: nothing cut in the main window or the sheet"
  check "$(field $n columns) $(field $n of) $(field $n sideways)" '$1 == $2 && $3 == 0' \
    "record $n: the sheet's columns fill its pane without scrolling sideways"
done
check "$(field 1 font) $(field 2 font)" '$1 == 9 && $2 == 14' "the font at start 9 points, then 14"
# 14 points are 1.56 times 9: the text, the rows and the columns as much larger, within rounding.
check "$(field 1 body) $(field 2 body)" '$2 >= $1 * 1.45' "the body text grew with the font"
check "$(field 1 row) $(field 2 row)" '$1 > 0 && $2 >= $1 * 1.3' "the sidebar's rows grew with the font"
check "$(field 1 columns) $(field 2 columns)" '$2 >= $1 * 1.3' "the sheet's columns grew with the font"
exit "$failed"
