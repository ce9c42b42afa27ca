#!/usr/bin/env bash
# Functional: the program started without a session bus, on an X server of
# its own, then ended. Nothing it started may outlive it: no bus launched for
# the display (dbus-launch, dbus-daemon), no accessibility bus.
# Usage: no_session_bus_test.sh PROGRAM
set -uo pipefail
program=$1
tmp=$(mktemp -d)
xvfb_pid=""
host_pid=""
cleanup() {
  [[ -n $host_pid ]] && kill -KILL "$host_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# Processes (other than the X server) whose environment names our display.
display_users() {
  for env in /proc/[0-9]*/environ; do
    pid=${env#/proc/}; pid=${pid%/environ}
    [[ $pid == "$xvfb_pid" ]] && continue
    if grep -qxz "DISPLAY=$display" "$env" 2>/dev/null; then
      echo "$pid $(tr '\0' ' ' 2>/dev/null < "/proc/$pid/cmdline")"
    fi
  done
}

Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp > "$tmp/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $tmp/display ]] && break; sleep 0.1; done
display=":$(head -1 "$tmp/display")"
[[ $display != ":" ]] || { echo "Xvfb did not start"; exit 1; }

mkdir -p "$tmp/home" "$tmp/data" "$tmp/state" "$tmp/runtime"
chmod 700 "$tmp/runtime"
env -i PATH="$PATH" HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_STATE_HOME="$tmp/state" \
  XDG_RUNTIME_DIR="$tmp/runtime" DISPLAY="$display" WEBKIT_DISABLE_COMPOSITING_MODE=1 \
  "$program" > "$tmp/out" 2>&1 &
host_pid=$!

# Running once its main window is on the screen and its pages have started.
for _ in $(seq 600); do
  xwininfo -display "$display" -root -tree 2>/dev/null | grep -q '"卡沃zu"' && break
  kill -0 "$host_pid" 2>/dev/null || { echo "the program ended early:"; cat "$tmp/out"; exit 1; }
  sleep 0.1
done
xwininfo -display "$display" -root -tree | grep -q '"卡沃zu"' || { echo "no main window"; cat "$tmp/out"; exit 1; }
before=$(display_users)
echo "while running:"; echo "$before"

kill -TERM "$host_pid"
wait "$host_pid" 2>/dev/null
host_pid=""
# Helpers end with the program; give them a moment to go.
for _ in $(seq 100); do [[ -z $(display_users) ]] && break; sleep 0.1; done
left=$(display_users)
if [[ -n $left ]]; then
  echo "still running after the program ended:"; echo "$left"
  exit 1
fi
echo "nothing left"
