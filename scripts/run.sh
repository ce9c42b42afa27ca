#!/usr/bin/env bash
# Installs what is missing, builds, starts the local reference service and
# the desktop program; stops the service when the program exits.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset); start it from a desktop session" >&2
  exit 1
fi
./scripts/setup.sh
./scripts/build.sh
BUILD_DIR=${KAVRO_BUILD_DIR:-build}

service_pid=""
if [[ -x $BUILD_DIR/service/kavro_service ]]; then
  # The host trusts the service's self-signed object-store certificate.
  export KAVRO_EXTRA_CA_FILE=${KAVRO_EXTRA_CA_FILE:-${XDG_DATA_HOME:-$HOME/.local/share}/kavro_service/cert.pem}
  "$BUILD_DIR/service/kavro_service" --port "${KAVRO_SERVICE_PORT:-8787}" &
  service_pid=$!
  trap '[[ -n $service_pid ]] && kill "$service_pid" 2>/dev/null; wait "$service_pid" 2>/dev/null || true' EXIT
fi
"$BUILD_DIR/src/kavro_time" "$@"
