# Sourced by scripts that need an X server without a display: start_xvfb
# starts Xvfb on a display number it picks itself (so that several can start
# at once) and exports DISPLAY; stop_xvfb ends it. The server does not reset
# when its last client leaves: a program that connects while it resets (the
# accessibility bus's launcher comes and goes first) is refused. Below them, a throw-away
# HOME and the lookup of the program's main window.
#   start_xvfb [WIDTHxHEIGHT]   the screen's size, 1280x800 unless given
start_xvfb() {
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 9 -screen 0 "${1:-1280x800}x24" -nolisten tcp -noreset 9>"$number_file" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 100); do
    if [ -s "$number_file" ]; then
      export DISPLAY=":$(tr -d '[:space:]' < "$number_file")"
      rm -f "$number_file"
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$number_file"
  echo "could not start Xvfb" >&2
  return 1
}

stop_xvfb() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
}

# use_throwaway_home DIR: HOME, the XDG data, config and runtime folders under
# DIR, so that a run neither reads nor changes the user's own files.
use_throwaway_home() {
  export HOME=$1/home XDG_DATA_HOME=$1/home/data XDG_CONFIG_HOME=$1/home/config XDG_RUNTIME_DIR=$1/runtime
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

# Prints the X window id of kestrapod's main window, or nothing while there is none.
main_window_id() {
  xwininfo -name "Orvelle MIDI Monitor" 2>/dev/null | awk '/Window id:/ { print $4 }' || true
}
