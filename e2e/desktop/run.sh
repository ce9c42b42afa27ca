#!/usr/bin/env bash
# Desktop end-to-end tests: WebKitWebDriver drives the built host (started
# with --automation) under Xvfb and a private D-Bus session, with temporary
# XDG folders. Usage: run.sh BUILD_DIR RESULTS_DIR; writes e2e-desktop.xml.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
results=${2:-$build/test-results}
mkdir -p "$results"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/data" "$tmp/state"

export HOME=$tmp/home XDG_DATA_HOME=$tmp/data XDG_STATE_HOME=$tmp/state
export WEBKIT_DISABLE_COMPOSITING_MODE=1
export KAVRO_HOST_BINARY=$build/src/kavro_time
export KAVRO_E2E_REPORT=$results/e2e-desktop.xml

cd "$root"
exec xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- "$here/with_tray.sh" node "$here/desktop.test.mjs"
