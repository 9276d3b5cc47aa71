# A virtual X display of a test's own, for the test scripts that need a real window (sourced).
#
#   . "$(dirname "$0")/../support/xvfb.sh"
#   xvfb_start "$work" 480x768x24 || exit $?   # exports DISPLAY; 77 (skip) when Xvfb cannot start
#   ... xvfb_say_if_gone ...                   # in a failure report: whether the server died
#   xvfb_stop                                  # in the script's cleanup
#
# The server picks a free display number itself (so tests run side by side), and xvfb_start returns
# only once the server answers a client: a program that finds no display at its start may fall back
# to running without a window, and a loaded machine can be slow to accept the first client.
xvfb_pid=""
xvfb_log=""

xvfb_start() {
  local work="$1" screen="$2"
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; return 77; }
  xvfb_log="$work/xvfb.log"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" 2>"$xvfb_log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start: skipped"
    cat "$xvfb_log"
    return 77
  fi
  export DISPLAY=":$(cat "$work/display")"
  # xwininfo (x11-utils) is the client that asks; without it the first client of the test asks.
  command -v xwininfo >/dev/null || return 0
  for _ in $(seq 200); do
    xwininfo -root >/dev/null 2>&1 && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "Xvfb on $DISPLAY does not answer"
  xvfb_say_if_gone
  cat "$xvfb_log"
  return 1
}

# Prints (to stderr) that the server has gone, with its log, if it has; nothing while it runs.
xvfb_say_if_gone() {
  if [ -n "$xvfb_pid" ] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "the test's Xvfb (display ${DISPLAY:-none}) is gone; its log:" >&2
    cat "$xvfb_log" >&2
  fi
}

xvfb_stop() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}
