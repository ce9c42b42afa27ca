#!/usr/bin/env python3
"""Start-up bench: time from exec to the first script of both pages, and the
total PSS of the process tree with the two windows open, for the host and for
the bare WebKitGTK program, alternating runs in one display session.

Usage (from the repository root):
  xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- \
      python3 bench/startup/startup_bench.py build [runs]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
SETTLE_S = 2.0


def tree(pid):
    """pid and all its descendants."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                ppid = int(f.read().rsplit(")", 1)[1].split()[1])
            children.setdefault(ppid, []).append(int(entry))
        except (OSError, ValueError, IndexError):
            pass
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo.extend(children.get(p, []))
    return out


def pss_kib(pids):
    total = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def one_run(kind):
    tmp = tempfile.mkdtemp(prefix=f"kavro-startup-{kind}-")
    ready = os.path.join(tmp, "ready")
    env = dict(os.environ, KAVRO_BENCH_READY_FILE=ready, WEBKIT_DISABLE_COMPOSITING_MODE="1",
               HOME=tmp, XDG_DATA_HOME=os.path.join(tmp, "data"), XDG_STATE_HOME=os.path.join(tmp, "state"))
    if kind == "host":
        cmd = [os.path.join(build, "src", "kavro_time")]
    else:
        cmd = [os.path.join(build, "bench", "startup", "kavro_bare_webkit"), os.path.join(tmp, "webview")]
    start = time.monotonic_ns()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 60
        stamps = {}
        while len(stamps) < 2 and time.monotonic() < deadline:
            time.sleep(0.005)
            if os.path.exists(ready):
                with open(ready) as f:
                    for line in f:
                        label, ns = line.split()
                        stamps.setdefault(label, int(ns))
        if len(stamps) < 2:
            raise RuntimeError(f"{kind}: pages did not start ({stamps})")
        first_script_ms = (max(stamps.values()) - start) / 1e6
        time.sleep(SETTLE_S)
        pss = pss_kib(tree(proc.pid))
        return first_script_ms, pss
    finally:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        shutil.rmtree(tmp, ignore_errors=True)


results = {"host": [], "bare": []}
one_run("bare")  # warm the file cache for both
one_run("host")
for _ in range(runs):
    for kind in ("bare", "host"):
        results[kind].append(one_run(kind))

for kind, rows in results.items():
    print(kind, "runs (ms, KiB):", [(round(t), p) for t, p in rows])
    times = [r[0] for r in rows]
    pss = [r[1] for r in rows]
    print(f"{kind}: first script in both windows median {statistics.median(times):.0f} ms "
          f"(min {min(times):.0f}), PSS median {statistics.median(pss) / 1024:.1f} MiB")
t_ratio = statistics.median(r[0] for r in results["host"]) / statistics.median(r[0] for r in results["bare"])
m_ratio = statistics.median(r[1] for r in results["host"]) / statistics.median(r[1] for r in results["bare"])
print(f"ratio host/bare: start-up {t_ratio:.2f}x, PSS {m_ratio:.2f}x (goal: at most 1.10x each)")
