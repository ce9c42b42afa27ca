#!/usr/bin/env bash
# Runs each suite file beside desktop.test.mjs in a program and folders of its own, so that no
# suite starts from what another left behind (a window size, a stored setting, an open layer);
# then the flows that restart the program. With KAVRO_E2E_ONLY set, the matching tests and flows
# run in one session instead. Called by run.sh inside the display, bus and tray it sets up.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[[ -z ${KAVRO_E2E_ONLY:-} ]] || exec node "$here/desktop.test.mjs"
results=$(dirname "$KAVRO_E2E_REPORT")
status=0
# Runs a command with HOME and the XDG data and state folders fresh and private to it.
with_own_folders() {
  local folders
  folders=$(mktemp -d)
  mkdir -p "$folders/home" "$folders/data" "$folders/state"
  HOME=$folders/home XDG_DATA_HOME=$folders/data XDG_STATE_HOME=$folders/state "$@"
  local result=$?
  rm -rf "$folders"
  return $result
}
for file in "$here"/*.test.mjs; do
  group=$(basename "$file" .test.mjs)
  KAVRO_E2E_GROUP=$group KAVRO_E2E_REPORT=$results/e2e-desktop-$group.xml \
    with_own_folders node "$here/desktop.test.mjs" || status=1
done
for flow in focus_page_flow page_crash_flow update_flow; do
  with_own_folders node "$here/$flow.mjs" "$results" || status=1
done
exit $status
