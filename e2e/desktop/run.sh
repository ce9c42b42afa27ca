#!/usr/bin/env bash
# Desktop end-to-end tests: WebKitWebDriver drives the built host (started
# with --automation) under Xvfb and a private D-Bus session, with an XEmbed
# tray (trayer) and temporary XDG folders.
# Usage: run.sh BUILD_DIR RESULTS_DIR; writes e2e-desktop.xml.
# KAVRO_E2E_ONLY=<regular expression> runs only the tests and flows (file names) that match.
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
# The service's data folder is made before the host starts, so that the host trusts its
# self-signed certificate (the relays and the pictures the page loads from it).
service_dir=$tmp/service
if [ -x "$build/service/kavro_service" ]; then
  mkdir -m 700 "$service_dir"
  "$build/service/kavro_service" --port 0 --data-dir "$service_dir" >"$tmp/service-ready" 2>/dev/null &
  service_pid=$!
  for _ in $(seq 100); do grep -q KAVRO_SERVICE_READY "$tmp/service-ready" && break; sleep 0.1; done
  kill "$service_pid"; wait "$service_pid" || true
  export KAVRO_E2E_SERVICE_DIR=$service_dir KAVRO_EXTRA_CA_FILE=$service_dir/cert.pem
fi
# A system tray is up before the host starts, so its status item goes there as on a desktop.
exec xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- "$here/with_tray.sh" "$here/run_groups.sh"
