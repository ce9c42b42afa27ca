#!/usr/bin/env bash
# Desktop-route sync suite: the real host under WebKitWebDriver (Xvfb, private D-Bus session,
# temporary XDG folders) against a fresh kavro_service. Usage: run.sh BUILD_DIR RESULTS_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=$(realpath "${1:-build}")
RESULTS_DIR=$(realpath -m "${2:-$BUILD_DIR/test-results}")
mkdir -p "$RESULTS_DIR"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/data" "$tmp/state"
export HOME=$tmp/home XDG_DATA_HOME=$tmp/data XDG_STATE_HOME=$tmp/state TZ=Asia/Shanghai
export WEBKIT_DISABLE_COMPOSITING_MODE=1
exec xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- \
  node e2e/desktop-sync/round_trip.mjs "$BUILD_DIR" "$RESULTS_DIR"
