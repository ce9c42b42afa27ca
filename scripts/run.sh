#!/usr/bin/env bash
# Installs what is missing, builds the program and the local reference
# service, starts the service where the build's API base (KAVRO_API_BASE)
# points at this machine, then the program; stops the service when the
# program exits. Stops with one line saying why when the service cannot run.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset); start it from a desktop session" >&2
  exit 1
fi
./scripts/setup.sh
./scripts/build.sh kavro_time kavro_service
BUILD_DIR=${KAVRO_BUILD_DIR:-build}
api_base=$(sed -n 's/^KAVRO_API_BASE:STRING=//p' "$BUILD_DIR/CMakeCache.txt")

# Ours when it answers a public path of the service with its envelope.
ours_at() { curl -s --max-time 2 "${1}api/craft-catalog" 2>/dev/null | grep -q '"success":true'; }
taken() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

service_pid=""
stop_service() {
  if [[ -n $service_pid ]]; then
    kill "$service_pid" 2>/dev/null || true
    wait "$service_pid" 2>/dev/null || true
  fi
}
trap stop_service EXIT

if [[ $api_base =~ ^http://(127\.0\.0\.1|localhost)(:([0-9]+))?/$ ]]; then
  port=${BASH_REMATCH[3]:-80}
  data_home=${XDG_DATA_HOME:-$HOME/.local/share}
  if ours_at "$api_base"; then
    echo "run.sh: using the kavro_service already running at $api_base"
  elif taken "$port"; then
    echo "run.sh: port $port is taken by another program, so the service for $api_base cannot start; stop that program or build with another KAVRO_API_BASE" >&2
    exit 1
  else
    # Its output stays on the terminal: sign-in codes are printed there.
    log=$(mktemp)
    "$BUILD_DIR/service/kavro_service" --port "$port" > >(tee "$log") 2>&1 &
    service_pid=$!
    until grep -q '^KAVRO_SERVICE_READY ' "$log"; do
      if ! kill -0 "$service_pid" 2>/dev/null; then
        service_pid=""
        echo "run.sh: the service did not start: $(grep -m1 '^kavro_service: ' "$log" || tail -n1 "$log")" >&2
        rm -f "$log"
        exit 1
      fi
      sleep 0.1
    done
    rm -f "$log"
    echo "run.sh: kavro_service at $api_base (data in $data_home/kavro_service); the web app also runs in a browser at $api_base"
  fi
  # The host trusts the service's self-signed object-store certificate.
  export KAVRO_EXTRA_CA_FILE=${KAVRO_EXTRA_CA_FILE:-$data_home/kavro_service/cert.pem}
else
  echo "run.sh: the program talks to $api_base; no local service is started"
fi
"$BUILD_DIR/src/kavro_time" "$@"
