#!/usr/bin/env bash
# Configures and builds everything (web app, host, service, tests) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${KAVRO_BUILD_DIR:-build}
# Configure every time: new module folders join the build only at configure.
if [[ -f $BUILD_DIR/build.ninja ]]; then
  cmake -S . -B "$BUILD_DIR" >/dev/null
else
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD_DIR" -j"$(nproc)"
