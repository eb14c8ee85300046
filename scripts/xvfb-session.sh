# Sourced by scripts that need an X server without a display: start_xvfb picks
# a free display number, starts Xvfb there and exports DISPLAY; stop_xvfb ends it.
start_xvfb() {
  local n
  for n in $(seq 91 140); do
    if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
      Xvfb ":${n}" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
      XVFB_PID=$!
      export DISPLAY=":${n}"
      for _ in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X${n}" ] && return 0
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.05
      done
    fi
  done
  echo "could not start Xvfb" >&2
  return 1
}

stop_xvfb() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
}
