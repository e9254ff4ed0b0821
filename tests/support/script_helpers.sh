# Helpers of the test scripts that start the program and wait on it; sourced.

# wait_for TENTHS COMMAND...: waits up to TENTHS tenths of a second for
# COMMAND to succeed.
wait_for() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# private_home DIR: exports a HOME and XDG folders of the test's own under
# DIR, so that what it starts (the window's display and audio libraries,
# mesa's shader cache) writes nothing into the user's home or /tmp.
private_home() {
  local variable folder
  for variable in HOME:home XDG_CONFIG_HOME:config XDG_CACHE_HOME:cache XDG_DATA_HOME:data \
    XDG_STATE_HOME:state XDG_RUNTIME_DIR:runtime; do
    folder=$1/${variable#*:}
    mkdir -p -m 700 "$folder"
    export "${variable%%:*}=$folder"
  done
}

# start_xvfb DIR: starts a display of its own (its log in DIR) and exports
# DISPLAY; sets xvfb_pid. Returns 1 when Xvfb did not start.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1/display" 2>"$1/xvfb.log" &
  xvfb_pid=$!
  wait_for 100 test -s "$1/display" || return 1
  export DISPLAY=":$(head -n1 "$1/display")"
}

# test_folder: makes the test's folder, `work`, and ends the test on exit:
# the program (program_pid) and the display (xvfb_pid), where they are set,
# are ended, and the folder is removed.
test_folder() {
  work=$(mktemp -d)
  program_pid=
  xvfb_pid=
  trap end_test EXIT
}
end_test() {
  [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}

# require_tools TOOL...: exits 77 (skipped) naming the first tool that is not
# installed.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (apt-get install xvfb imagemagick x11-utils xdotool)"
      exit 77
    fi
  done
}
