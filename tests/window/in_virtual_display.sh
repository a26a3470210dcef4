#!/bin/sh
# Runs a command on a virtual X display of its own (Xvfb, 1366x768) under a
# window manager (openbox), as a player's desktop would show the game.
# Exits 77 (skipped) when no X server can be started here.
#   in_virtual_display.sh COMMAND [ARG...]
set -u
for tool in Xvfb openbox xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (tools/install-deps.sh installs it)"
    exit 77
  fi
done
work=$(mktemp -d)
xvfb=""
wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Waits for a command to succeed, a tenth of a second at a time, as long as
# a process lives and at most some tenths.
#   wait_for PID TENTHS COMMAND [ARG...]
wait_for() {
  pid=$1
  tenths=$2
  shift 2
  until "$@"; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$tenths" -le 0 ]; then return 1; fi
    tenths=$((tenths - 1))
    sleep 0.1
  done
}
display_written() { [ -s "$work/display" ]; }
# The window manager has taken the display once it names itself on the root.
manager_named() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Xvfb picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
if ! wait_for "$xvfb" 200 display_written; then
  echo "skipped: no X server could be started"
  cat "$work/xvfb.log"
  exit 77
fi
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
if ! wait_for "$wm" 300 manager_named; then
  echo "the window manager did not start"
  cat "$work/openbox.log"
  exit 1
fi

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$@"
