# What the program's runs on a virtual desktop share, sourced by
# tour/tour_run.sh and desktop_font_run.sh.
#
#   desktop_home DIR: the desktop's own programs (display, window manager,
#     settings daemon) keep their files in DIR: the shell's HOME and XDG folders
#   program_folders DIR: the folders a start of the program keeps its files in
#   start_program PROGRAM DIR DISPLAY [NAME=VALUE...]: the program started in
#     the background on the simulated bench (VELTRIX_AUTO_SIM) on DISPLAY,
#     nothing of the caller's environment but PATH and the language and
#     sanitizer settings, every folder it writes to in DIR, the network's
#     libraries out of reach, with the NAME=VALUE settings given; its pid in
#     `app`, its output in DIR/stdout.txt and DIR/stderr.txt
#   end_program WHAT: SIGTERM to `app` if it still runs, then its status must
#     be 0 and its standard error (`app_stderr`) hold no sanitizer report;
#     otherwise says so (WHAT: how it may have ended too soon) and sets
#     `failed` to 1

desktop_home() {
  mkdir -p "$1"/home "$1"/config "$1"/data "$1"/state "$1"/cache "$1"/runtime
  chmod 700 "$1"/runtime
  export HOME="$1/home" XDG_CONFIG_HOME="$1/config" XDG_CACHE_HOME="$1/cache" \
    XDG_DATA_HOME="$1/data" XDG_STATE_HOME="$1/state" XDG_RUNTIME_DIR="$1/runtime"
}

program_folders() {
  mkdir -p "$1"/home "$1"/config "$1"/data "$1"/state "$1"/cache "$1"/runtime "$1"/captures \
    "$1"/logs "$1"/running "$1"/gdtf "$1"/share-cache
  chmod 700 "$1"/runtime
}

start_program() {
  local program="$1" dir="$2" display="$3"
  shift 3
  (cd "$dir/home" && exec env -i PATH="$PATH" LANG="${LANG:-C.UTF-8}" ASAN_OPTIONS="${ASAN_OPTIONS:-}" \
    LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" HOME="$dir/home" \
    XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" XDG_STATE_HOME="$dir/state" XDG_CACHE_HOME="$dir/cache" \
    XDG_RUNTIME_DIR="$dir/runtime" VELTRIX_CAPTURES_DIR="$dir/captures" VELTRIX_LOG_DIR="$dir/logs" \
    VELTRIX_RUNNING_DIR="$dir/running" VELTRIX_GDTF_DIR="$dir/gdtf" VELTRIX_SHARE_CACHE="$dir/share-cache" \
    VELTRIX_SERVER_FILE="$dir/server.json" VELTRIX_PID_LIBRARY_URL=http://127.0.0.1:9/pids/ \
    VELTRIX_APP_FEED_URL=http://127.0.0.1:9/feed.json DBUS_SESSION_BUS_ADDRESS=disabled: DISPLAY="$display" \
    QT_QPA_PLATFORM=xcb VELTRIX_AUTO_SIM=1 "$@" \
    "$program" >"$dir/stdout.txt" 2>"$dir/stderr.txt") &
  app=$!
  app_stderr="$dir/stderr.txt"
}

end_program() {
  local status=0
  if kill -0 "$app" 2>/dev/null; then
    kill -TERM "$app"
    wait "$app"
    status=$?
  else
    wait "$app"
    status=$?
    echo "the program ended by itself, status $status$1"
    [ "$status" -eq 0 ] && status=1
  fi
  [ "$status" -eq 0 ] || { echo "exit status $status"; failed=1; }
  if grep -q "Sanitizer\|runtime error:" "$app_stderr"; then
    echo "sanitizer report:"
    grep -m 40 -A 30 "Sanitizer\|runtime error:" "$app_stderr"
    failed=1
  fi
}
