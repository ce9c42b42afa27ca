#!/usr/bin/env python3
"""Memory bench: the PSS of the host with its main window, the hidden tray panel
and the floating window open and idle, against the bare WebKitGTK program
(bench/startup's kavro_bare_webkit) opening the same three views on a trivial
page, and on the app's page (what the page holds, without our shell).

Each run starts the program signed in (a stored made-up sign-in), waits for the
three windows (main painted, tray panel loaded, floating window painted), lets
them sit idle for SETTLE seconds and sums the PSS of the whole process tree
three times a second apart (the median counts). Runs alternate the programs.
Printed per program: the median (min-max) of the runs, the split by process
(UI, each web process, network) of the median run, and the ratios.

Usage (from the repository root):
  xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- \\
      python3 bench/memory/memory_bench.py build [runs=5] [settle_s=8]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "startup"))
from process_tree import noted, stop, tree  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
settle = float(sys.argv[3]) if len(sys.argv) > 3 else 8.0
KINDS = ("trivial", "app", "host")
NAMES = {"trivial": "bare program, trivial page", "app": "bare program, the app's page", "host": "host"}
WANTED = [("main", "paint"), ("tray-panel", "load"), ("focus-float", "paint")]
BUDGET = 1.2


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def pss_by_process(root):
    """[(name, PSS MiB)] for the process tree under root."""
    out = []
    for p in tree(root):
        try:
            with open(f"/proc/{p}/comm") as f:
                name = f.read().strip()
            with open(f"/proc/{p}/smaps_rollup") as f:
                kib = sum(int(line.split()[1]) for line in f if line.startswith("Pss:"))
        except OSError:
            continue
        out.append(("UI" if p == root else name, kib / 1024))
    return out


def one_run(kind):
    tmp = tempfile.mkdtemp(prefix=f"kavro-memory-{kind}-")
    ready = os.path.join(tmp, "ready")
    env = dict(os.environ, KAVRO_BENCH_READY_FILE=ready, KAVRO_BENCH_BATCH="1", KAVRO_BENCH_SIGNED_IN="1",
               KAVRO_BENCH_NO_STORAGE_VIEWER="1", WEBKIT_DISABLE_COMPOSITING_MODE="1", HOME=tmp,
               XDG_DATA_HOME=os.path.join(tmp, "data"), XDG_STATE_HOME=os.path.join(tmp, "state"))
    if kind == "host":
        cmd = [os.path.join(build, "src", "kavro_time")]
    else:
        cmd = [os.path.join(build, "bench", "startup", "kavro_bare_webkit"), os.path.join(tmp, "webview"), kind]
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 90
        while time.monotonic() < deadline and not all(w in noted(ready) for w in WANTED):
            time.sleep(0.05)
        missing = [w for w in WANTED if w not in noted(ready)]
        if missing:
            print(f"  {kind}: never noted {missing}", file=sys.stderr)
        time.sleep(settle)
        samples = []
        for _ in range(3):
            samples.append(pss_by_process(proc.pid))
            time.sleep(1)
        samples.sort(key=lambda s: sum(v for _, v in s))
        return samples[1]
    finally:
        stop(proc)
        shutil.rmtree(tmp, ignore_errors=True)


print(f"load average at start: {load_average()}")
results = {kind: [] for kind in KINDS}
for kind in KINDS:
    one_run(kind)  # warms the file cache for every program
for _ in range(runs):
    for kind in KINDS:
        results[kind].append(one_run(kind))

totals = {kind: [sum(v for _, v in r) for r in results[kind]] for kind in KINDS}
print(f"{runs} runs per program, main + tray panel + floating window, signed in, {settle:.0f} s idle; "
      "PSS of the process tree, median (min-max)")
for kind in KINDS:
    t = totals[kind]
    median_run = results[kind][sorted(range(len(t)), key=t.__getitem__)[len(t) // 2]]
    split = ", ".join(f"{name} {mib:.1f}" for name, mib in sorted(median_run, key=lambda x: -x[1]))
    print(f"  {NAMES[kind]:30} {statistics.median(t):6.1f} MiB ({min(t):.1f}-{max(t):.1f})   [{split}]")
host = statistics.median(totals["host"])
for base in ("trivial", "app"):
    ratio = host / statistics.median(totals[base])
    budget = f"  (budget {BUDGET:.1f}x: {'met' if ratio <= BUDGET else 'NOT met'})" if base == "trivial" else ""
    print(f"host / {NAMES[base]}: {ratio:.2f}x{budget}")
print(f"load average at end: {load_average()}")
