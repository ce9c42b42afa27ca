#!/usr/bin/env bash
# Installs, builds and runs every test suite; ends with "N passed, N failed".
# Every suite has a time bound (ctest: 300 s per test), so a hang fails
# instead of eating the whole CI run.
set -uo pipefail
cd "$(dirname "$0")/.."
export TZ=Asia/Shanghai
BUILD_DIR=${KAVRO_BUILD_DIR:-build}
RESULTS=$BUILD_DIR/test-results
export WEBKIT_DISABLE_COMPOSITING_MODE=1

./scripts/setup.sh || { echo "0 passed, 1 failed"; exit 1; }
KAVRO_BUILD_BENCH=OFF ./scripts/build.sh || { echo "build failed"; echo "0 passed, 1 failed"; exit 1; }
rm -rf "$RESULTS" && mkdir -p "$RESULTS"

status=0
run_suite() {  # name, command...
  local name=$1; shift
  echo "=== $name"
  if ! "$@"; then
    echo "=== $name: FAILED"
    status=1
  fi
}

# C++: unit and functional tests; functional ones open windows under Xvfb.
run_suite ctest xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- \
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" --output-junit "$PWD/$RESULTS/ctest.xml"

# The web app's import layers (.dependency-cruiser.cjs) and its lint (eslint.config.js).
run_suite depcruise node scripts/junit-check.mjs depcruise "$RESULTS/depcruise.xml" -- npx depcruise web
run_suite eslint node scripts/junit-check.mjs eslint "$RESULTS/eslint.xml" -- npx eslint web
# Types: the build (vite) strips them unchecked, tests included.
run_suite typecheck node scripts/junit-check.mjs typecheck "$RESULTS/typecheck.xml" -- npx tsc -p web/tsconfig.json --noEmit

# Web unit tests, one worker per core (vitest's own default leaves one core idle).
run_suite vitest timeout --kill-after=30 900 npx vitest run --config web/vite.config.ts --maxWorkers="$(nproc)" --reporter=default \
  --reporter=junit --outputFile.junit="$PWD/$RESULTS/vitest.xml"

# Suites whose code takes today from the wall clock hold their own clock, half a second
# before midnight (vi.useFakeTimers on Date), so every run tests that edge.

# End-to-end suites: each e2e/<suite>/run.sh writes $RESULTS/e2e-<suite>.xml.
for suite in e2e/*/run.sh; do
  [[ -f $suite ]] || continue
  name=$(basename "$(dirname "$suite")")
  run_suite "e2e $name" timeout --kill-after=30 1800 bash "$suite" "$BUILD_DIR" "$PWD/$RESULTS"
done

node scripts/summarize-junit.mjs "$RESULTS" || status=1
exit $status
