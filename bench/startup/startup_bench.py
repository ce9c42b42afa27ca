#!/usr/bin/env python3
"""Start-up bench: the host against a bare WebKitGTK program (kavro_bare_webkit)
that opens the same windows on a trivial page (the yardstick) and on the app's
page (a second line), alternating runs in one display session.

Per run, from exec: the main window's first script and first painted frame
with content, the hidden tray panel's page load; then, once main asked for
them, the floating window's and the storage viewer's first painted frame;
the small call's cost (the bridge's invoke in the host, a raw script message
with reply in the bare program) timed over 5 batches of BATCH calls; and,
2 s after all four windows are up, the PSS of the whole process tree.

With "signed-in" (the default) every page starts with a stored sign-in, so the
main window's first frame is the signed-in frame; "signed-out" shows the login
view.

Usage (from the repository root):
  xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- \\
      python3 bench/startup/startup_bench.py build [runs=7] [batch=1000] [signed-in|signed-out]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from process_tree import pss_kib, stop, tree

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
batch = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
state = sys.argv[4] if len(sys.argv) > 4 else "signed-in"
if state not in ("signed-in", "signed-out"):
    sys.exit(f"state must be signed-in or signed-out, not {state!r}")
SETTLE_S = 2.0
KINDS = ("trivial", "app", "host")
NAMES = {"trivial": "bare program, trivial page", "app": "bare program, the app's page", "host": "host"}
# Budgets for the screens to come, as ratios host / bare program on a trivial page.
BUDGETS = {"main_paint": 1.2, "main_data": 1.6, "tray_load": 1.3, "float_paint": 1.3, "pss": 1.3}


def read_notes(path):
    """{(label, message): first ns} and the invoke figures of main."""
    notes, invoke = {}, None
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                parts = line.rstrip("\n").split(" ", 2)
                if len(parts) < 3:
                    continue
                label, ns, message = parts[0], int(parts[1]), parts[2]
                if message.startswith("invoke "):
                    invoke = [float(x) for x in message.split(" ", 1)[1].split(",")]
                    message = "invoke"
                notes.setdefault((label, message), ns)
    return notes, invoke


# The storage viewer's page is an empty frame until its screen exists, so it
# never paints content: its load event says it is open.
WANTED = [("main", "paint"), ("main", "data"), ("main", "invoke"), ("tray-panel", "load"), ("focus-float", "paint"),
          ("debug-storage", "load")]


def one_run(kind):
    tmp = tempfile.mkdtemp(prefix=f"kavro-startup-{kind}-")
    ready = os.path.join(tmp, "ready")
    env = dict(os.environ, KAVRO_BENCH_READY_FILE=ready, KAVRO_BENCH_BATCH=str(batch),
               WEBKIT_DISABLE_COMPOSITING_MODE="1", HOME=tmp, XDG_DATA_HOME=os.path.join(tmp, "data"),
               XDG_STATE_HOME=os.path.join(tmp, "state"))
    if state == "signed-in":
        env["KAVRO_BENCH_SIGNED_IN"] = "1"
    if kind == "host":
        cmd = [os.path.join(build, "src", "kavro_time")]
    else:
        cmd = [os.path.join(build, "bench", "startup", "kavro_bare_webkit"), os.path.join(tmp, "webview"), kind]
    start = time.monotonic_ns()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 90
        while time.monotonic() < deadline:
            time.sleep(0.005)
            notes, invoke = read_notes(ready)
            if all(w in notes for w in WANTED) or ("main", "error") in notes:
                break
        missing = [w for w in WANTED if w not in notes]
        if missing:
            print(f"  {kind}: never noted {missing}", file=sys.stderr)
        time.sleep(SETTLE_S)
        pss = pss_kib(tree(proc.pid))

        def since(key, base):
            return (notes[key] - base) / 1e6 if key in notes else None

        opening = notes.get(("main", "opening"))
        return {
            "main_script": since(("main", "script"), start),
            "main_paint": since(("main", "paint"), start),
            "main_data": since(("main", "data"), start),
            "tray_load": since(("tray-panel", "load"), start),
            "float_paint": since(("focus-float", "paint"), opening) if opening else None,
            "debug_paint": since(("debug-storage", "paint"), opening) if opening else None,
            "debug_load": since(("debug-storage", "load"), opening) if opening else None,
            "invoke_us": statistics.median(invoke) if invoke else None,
            "pss": pss / 1024,
            "windows": 2 + (("focus-float", "paint") in notes) + (("debug-storage", "load") in notes),
        }
    finally:
        stop(proc)
        shutil.rmtree(tmp, ignore_errors=True)


results = {kind: [] for kind in KINDS}
load_before = os.getloadavg()
for kind in KINDS:
    one_run(kind)  # warms the file cache for every program
for _ in range(runs):
    for kind in KINDS:
        results[kind].append(one_run(kind))

FIGURES = [("main_script", "main: first script", "ms"), ("main_paint", "main: first painted frame", "ms"),
           ("main_data", "main: frame with the page's data painted", "ms"),
           ("tray_load", "tray panel (hidden): page loaded", "ms"),
           ("float_paint", "floating window: painted, from the request", "ms"),
           ("debug_paint", "storage viewer: painted, from the request", "ms"),
           ("debug_load", "storage viewer: page loaded, from the request", "ms"),
           ("invoke_us", "small call, per call over batches", "us"), ("pss", "PSS, all windows", "MiB")]


def values(kind, key):
    return [r[key] for r in results[kind] if r[key] is not None]


def median(kind, key):
    v = values(kind, key)
    return statistics.median(v) if v else None


load_after = os.getloadavg()
print(f"{runs} runs per program, {state}, small calls in 5 batches of {batch}; medians (min-max)")
print(f"load average (1 min) {load_before[0]:.2f} before, {load_after[0]:.2f} after")
for key, what, unit in FIGURES:
    print(f"{what}:")
    for kind in KINDS:
        v = values(kind, key)
        text = f"{statistics.median(v):.1f} {unit} ({min(v):.1f}-{max(v):.1f})" if v else "n/a"
        print(f"  {NAMES[kind]:32} {text}")
print("windows open at the PSS sample:", {k: sorted({r['windows'] for r in results[k]}) for k in KINDS})
for base in ("trivial", "app"):
    print(f"ratios host / {NAMES[base]} (of the medians; in brackets the median and range of the runs' own ratios):")
    for key, what, _ in FIGURES:
        h, b = median("host", key), median(base, key)
        pairs = [hr[key] / br[key] for hr, br in zip(results["host"], results[base]) if hr[key] and br[key]]
        spread = f" [{statistics.median(pairs):.2f}x, {min(pairs):.2f}-{max(pairs):.2f}]" if pairs else ""
        ratio = f"{h / b:.2f}x{spread}" if h and b else "n/a"
        budget = f"  (budget {BUDGETS[key]:.1f}x: {'met' if h and b and h / b <= BUDGETS[key] else 'NOT met'})" \
            if base == "trivial" and key in BUDGETS else ""
        print(f"  {what:44} {ratio}{budget}")
