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

# Xvfb picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
tries=0
while [ ! -s "$work/display" ]; do
  if ! kill -0 "$xvfb" 2>/dev/null || [ $tries -ge 200 ]; then
    echo "skipped: no X server could be started"
    cat "$work/xvfb.log"
    exit 77
  fi
  tries=$((tries + 1))
  sleep 0.1
done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
# The window manager has taken the display once it names itself on the root.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  if ! kill -0 "$wm" 2>/dev/null || [ $tries -ge 300 ]; then
    echo "the window manager did not start"
    cat "$work/openbox.log"
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.1
done

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$@"
