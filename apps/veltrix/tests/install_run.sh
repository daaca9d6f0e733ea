#!/bin/sh
# Installs the build into a fresh prefix, checks that every part is where a
# Linux program keeps it (and the desktop entry with desktop-file-validate
# when it is there), then starts the installed program offscreen through a
# whole bench visit, its settings and data in the temporary folder.
set -u
cmake="$1"
build="$2"
validate="${3:-}"
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
prefix="$top/prefix"
fail() { echo "install: $*"; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >"$top/install.log" 2>&1 || { cat "$top/install.log"; fail "cmake --install failed"; }
for part in bin/veltrix bin/veltrix-mcp bin/veltrix-scan share/veltrix/Veltrix.mcpb share/veltrix/Licenses.txt \
            share/applications/veltrix.desktop share/icons/hicolor/scalable/apps/veltrix.svg \
            share/icons/hicolor/16x16/apps/veltrix.png share/icons/hicolor/48x48/apps/veltrix.png \
            share/icons/hicolor/256x256/apps/veltrix.png; do
  [ -e "$prefix/$part" ] || fail "$part is not in the prefix"
done
[ -x "$prefix/bin/veltrix" ] && [ -x "$prefix/bin/veltrix-mcp" ] && [ -x "$prefix/bin/veltrix-scan" ] ||
  fail "the programs are not executable"
case "$validate" in
  ""|*NOTFOUND) echo "install: desktop-file-validate is not installed; the desktop entry is not checked" ;;
  *) "$validate" "$prefix/share/applications/veltrix.desktop" || fail "the desktop entry does not validate" ;;
esac
"$prefix/bin/veltrix-mcp" --version >/dev/null 2>&1 || fail "the installed veltrix-mcp does not start"
scan=$("$prefix/bin/veltrix-scan" 2>&1) || fail "the installed veltrix-scan ended with status $?: $scan"
case "$scan" in *"3 units found"*) ;; *) fail "the installed veltrix-scan found no units: $scan" ;; esac

# The installed program, away from the build folder, on the simulated bench.
mkdir -p "$top/home" "$top/run"
cd "$top" || exit 1
HOME="$top/home" XDG_CONFIG_HOME="$top/home/.config" XDG_DATA_HOME="$top/home/.local/share" \
  XDG_CACHE_HOME="$top/home/.cache" QT_QPA_PLATFORM=offscreen \
  "$prefix/bin/veltrix" --bench-run "$top/run" >"$top/run.log" 2>&1
status=$?
cat "$top/run.log"
[ "$status" -eq 0 ] || fail "the installed program ended with status $status"
[ -s "$top/run/repair-sheet.pdf" ] || fail "the bench visit wrote no repair sheet"
[ -s "$top/run/main-window.png" ] || fail "the bench visit wrote no picture of the window"
echo "install: the installed program ran from $prefix"
