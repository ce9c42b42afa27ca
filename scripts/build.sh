#!/usr/bin/env bash
# Configures and builds into build/: everything (web app, host, service,
# tests, benchmarks), or only the targets named as arguments.
# KAVRO_API_BASE, when set, becomes the build's service address.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${KAVRO_BUILD_DIR:-build}
settings=()
[[ -n ${KAVRO_API_BASE:-} ]] && settings+=("-DKAVRO_API_BASE=$KAVRO_API_BASE")
# KAVRO_BUILD_BENCH=OFF leaves the benchmarks out (the test script does).
settings+=("-DKAVRO_BUILD_BENCH=${KAVRO_BUILD_BENCH:-ON}")
# Configure every time: new module folders join the build only at configure.
if [[ -f $BUILD_DIR/build.ninja ]]; then
  cmake -S . -B "$BUILD_DIR" "${settings[@]}" >/dev/null
else
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${settings[@]}"
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$BUILD_DIR" -j"${KAVRO_BUILD_JOBS:-$(nproc)}" "${targets[@]}"
