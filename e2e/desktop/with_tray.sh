#!/usr/bin/env bash
# Runs a command with an XEmbed system tray (trayer) on the current X display, started before
# it so that the host finds a tray at start-up and puts its status item there, as on a desktop.
set -euo pipefail
trayer --edge top --align right --widthtype request --height 32 \
  --SetDockType false --SetPartialStrut false >/dev/null 2>&1 &
tray=$!
trap 'kill "$tray" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  xdotool search --classname trayer >/dev/null 2>&1 && break
  sleep 0.1
done
"$@"
