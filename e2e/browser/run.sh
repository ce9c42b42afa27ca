#!/usr/bin/env bash
# Browser-route end-to-end suite: Chromium (Debian's, never downloaded) runs the web core's
# sync against a fresh kavro_service, the page's look offline, the focus timer in two
# windows, and the todo detail pane. Usage: run.sh BUILD_DIR RESULTS_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=$(realpath "${1:-build}")
RESULTS_DIR=$(realpath -m "${2:-$BUILD_DIR/test-results}")
mkdir -p "$RESULTS_DIR"
export TZ=Asia/Shanghai
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_STATE_HOME=$home/state XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache
status=0
node e2e/browser/round_trip.mjs "$BUILD_DIR/service/kavro_service" "$RESULTS_DIR" || status=1
# Focus sessions into effort points, a skin redeemed, fruit boxes opened, a room joined.
node e2e/browser/rewards_flow.mjs "$BUILD_DIR/service/kavro_service" "$RESULTS_DIR" || status=1
# A new user signs in from the login view the service serves.
node e2e/browser/login_flow.mjs "$BUILD_DIR" "$RESULTS_DIR" || status=1
# The tasks page: lists, quick entry, the three views, drag and drop, the sidebar width.
node e2e/browser/tasks_page.mjs "$BUILD_DIR/service/kavro_service" "$RESULTS_DIR" || status=1
# A normal list as a journal: the event pane's tabs and charts, record menus, reminders, archive and move.
node e2e/browser/event_pane.mjs "$BUILD_DIR" "$RESULTS_DIR" || status=1
# Notes and reviews: a note group, a note, a weekly review and the records page.
node e2e/browser/notes_flow.mjs "$BUILD_DIR" "$RESULTS_DIR" || status=1
# Fruit boxes from the focus page and the vault, the jar with its physics, skins and the 3-D shelf.
node e2e/browser/jar_flow.mjs "$BUILD_DIR" "$RESULTS_DIR" || status=1
# Focus rooms with two accounts: create, find, join with a password, live presence, ranks, hide, leave, dissolve.
node e2e/browser/rooms_flow.mjs "$BUILD_DIR" "$RESULTS_DIR" || status=1
# The ledger: a book with a budget, records by keypad and keyboard, categories, every section of its pane.
node e2e/browser/ledger_flow.mjs "$BUILD_DIR" "$RESULTS_DIR" || status=1
# The page's look, offline, on the build the host embeds.
node e2e/browser/page_look.mjs "$BUILD_DIR" "$RESULTS_DIR" || status=1
node e2e/browser/focus_windows.mjs "$RESULTS_DIR" || status=1
# The todo detail pane and its schedule editor, driven with clicks over a state store.
node e2e/browser/todo_pane.mjs "$RESULTS_DIR" || status=1
# The signed-in main window against the service at the build's own address.
node e2e/browser/main_frame.mjs "$BUILD_DIR" "$RESULTS_DIR" || status=1
# The list, event, record and todo editors as a new user meets them, on the same build.
node e2e/browser/editors.mjs "$BUILD_DIR" "$RESULTS_DIR" || status=1
# The water, weight, sleep and cycle cards with their panes and dialogs, on the same build.
node e2e/browser/health.mjs "$BUILD_DIR" "$RESULTS_DIR" || status=1
# The settings dialog, the password lock and the interface guides, on the same build.
node e2e/browser/settings_flow.mjs "$BUILD_DIR" "$RESULTS_DIR" || status=1
# Countdowns and the goal page: a monthly and a lunar countdown, a goal list with two plans, a check-in and the plan pane.
node e2e/browser/goals_flow.mjs "$BUILD_DIR" "$RESULTS_DIR" || status=1
# The today page and the review page: a day another device wrote, a tick, a check-in, every detail and view.
node e2e/browser/today_flow.mjs "$BUILD_DIR" "$RESULTS_DIR" || status=1
# The built screens as a new user finds them in the real app: the todo drawer, layers, the focus page.
node e2e/browser/app_screens.mjs "$BUILD_DIR" "$RESULTS_DIR" || status=1
# The focus page's faces, the floating card and a recorded run, offline.
node e2e/browser/focus_look.mjs "$RESULTS_DIR" || status=1
exit $status
