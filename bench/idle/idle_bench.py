#!/usr/bin/env python3
"""Idle bench: what the host's open windows cost while nobody uses them.

The host starts signed in against a local kavro_service (a real account made
through the service's e-mail code, stored before the page's script runs) with
its main window, the hidden tray panel and the floating window open. After the
windows are up and SETTLE seconds have passed, the CPU time of the whole
process tree (UI, every web process, the network process) is read from /proc
at the start and end of SECONDS and printed as % of one core, with the split
by process. Three programs alternate per round:

  bare      bench/startup's kavro_bare_webkit opening the same three views on
            a trivial page (the yardstick);
  idle      the host, timer idle;
  running   the host, a focus run started from the floating window.

At the end of each measure the PSS of the tree is summed (the middle of three
samples a second apart), so the memory ratio against the bare program comes
from the same run.

Usage (from the repository root; the host must be built for the service's
address, which is read from the build's KAVRO_API_BASE):
  xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- \\
      python3 bench/idle/idle_bench.py build [rounds=1] [seconds=60] [settle_s=10]
KAVRO_BENCH_HOST names another host binary (an earlier build, to compare).
"""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "startup"))
from process_tree import noted, pss_kib, stop, tree  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else "build"
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 1
seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 60.0
settle = float(sys.argv[4]) if len(sys.argv) > 4 else 10.0
KINDS = ("bare", "idle", "running")
NAMES = {"bare": "bare program, trivial page", "idle": "host, timer idle", "running": "host, timer running"}
GOALS = {"idle": 1.0, "running": 5.0}  # % of one core
PSS_BUDGET = 1.2
WANTED = [("main", "paint"), ("tray-panel", "load"), ("focus-float", "paint")]
TICK = os.sysconf("SC_CLK_TCK")
EMAIL = "idle-bench@kavro.test"


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def api_base():
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        found = re.search(r"^KAVRO_API_BASE:STRING=(.*)$", f.read(), re.M)
    return found.group(1) if found else "http://127.0.0.1:8787/"


def call(base, path, body=None):
    data = None if body is None else json.dumps(body).encode()
    request = urllib.request.Request(base + path, data=data, headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=10) as reply:
        envelope = json.load(reply)
    return envelope.get("data", envelope)


def start_service(base, folder):
    port = urllib.parse.urlparse(base).port
    proc = subprocess.Popen([os.path.join(build, "service", "kavro_service"), "--port", str(port), "--data-dir", folder,
                             "--test-hooks"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    for line in proc.stdout:
        if "KAVRO_SERVICE_READY" in line:
            return proc
    sys.exit(f"kavro_service did not start on port {port} (is another one listening there?)")


def sign_in(base):
    call(base, "api/auth/send-email-code", {"email": EMAIL, "force_send": True})
    code = call(base, f"__test/email-code?email={EMAIL}")["code"]
    return call(base, "api/auth/email-login", {"email": EMAIL, "code": code})


def names(root):
    out = {}
    for p in tree(root):
        try:
            with open(f"/proc/{p}/comm") as f:
                out[p] = "UI" if p == root else f.read().strip()
        except OSError:
            pass
    return out


def cpu_ticks(pids):
    out = {}
    for p in pids:
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            out[p] = int(fields[11]) + int(fields[12])  # utime + stime
        except (OSError, IndexError, ValueError):
            pass
    return out


def one_run(kind, auth):
    tmp = tempfile.mkdtemp(prefix=f"kavro-idle-{kind}-")
    ready = os.path.join(tmp, "ready")
    env = dict(os.environ, KAVRO_BENCH_READY_FILE=ready, KAVRO_BENCH_BATCH="1", KAVRO_BENCH_SIGNED_IN=auth,
               KAVRO_BENCH_NO_STORAGE_VIEWER="1", WEBKIT_DISABLE_COMPOSITING_MODE="1", HOME=tmp,
               XDG_DATA_HOME=os.path.join(tmp, "data"), XDG_STATE_HOME=os.path.join(tmp, "state"))
    wanted = list(WANTED)
    if kind == "running":
        env["KAVRO_BENCH_START_TIMER"] = "1"
        wanted.append(("focus-float", "timer"))
    if kind == "bare":
        cmd = [os.path.join(build, "bench", "startup", "kavro_bare_webkit"), os.path.join(tmp, "webview"), "trivial"]
    else:
        cmd = [os.environ.get("KAVRO_BENCH_HOST") or os.path.join(build, "src", "kavro_time")]
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 90
        while time.monotonic() < deadline and not all(w in noted(ready) for w in wanted):
            time.sleep(0.05)
        missing = [w for w in wanted if w not in noted(ready)]
        if missing:
            print(f"  {kind}: never noted {missing}", file=sys.stderr)
        time.sleep(settle)
        before_names = names(proc.pid)
        t0, before = time.monotonic(), cpu_ticks(before_names)
        time.sleep(seconds)
        after_names = names(proc.pid)
        t1, after = time.monotonic(), cpu_ticks(after_names)
        wall = t1 - t0
        cpu = {p: 100.0 * (ticks - before.get(p, 0)) / TICK / wall for p, ticks in after.items()}
        samples = []
        for _ in range(3):
            samples.append({p: pss_kib([p]) / 1024 for p in tree(proc.pid)})
            time.sleep(1)
        pss = sorted(samples, key=lambda s: sum(s.values()))[1]
        split = sorted(((after_names.get(p, "gone"), c, pss.get(p, 0.0)) for p, c in cpu.items()), key=lambda x: -x[1])
        return {"cpu": sum(cpu.values()), "split": split, "pss": sum(pss.values()), "missing": missing}
    finally:
        stop(proc)
        shutil.rmtree(tmp, ignore_errors=True)


def main():
    base = api_base()
    service_dir = tempfile.mkdtemp(prefix="kavro-idle-service-")
    service = start_service(base, service_dir)
    try:
        auth = json.dumps(sign_in(base), ensure_ascii=True)
        print(f"load average at start: {load_average()}; service {base}")
        results = {kind: [] for kind in KINDS}
        for _ in range(rounds):
            for kind in KINDS:
                results[kind].append(one_run(kind, auth))
    finally:
        service.terminate()
        service.wait(10)
        shutil.rmtree(service_dir, ignore_errors=True)

    print(f"{rounds} round(s), main + tray panel (hidden) + floating window, signed in; CPU over {seconds:.0f} s "
          f"after {settle:.0f} s settled, % of one core (each round); PSS at the end")
    for kind in KINDS:
        cpu = [r["cpu"] for r in results[kind]]
        pss = [r["pss"] for r in results[kind]]
        split = ", ".join(f"{name} {c:.2f} % {m:.0f} MiB" for name, c, m in results[kind][-1]["split"])
        print(f"  {NAMES[kind]:28} CPU {statistics.median(cpu):6.2f} % ({', '.join(f'{c:.2f}' for c in cpu)})"
              f"   PSS {statistics.median(pss):6.1f} MiB")
        print(f"    last round by process: {split}")
    bare_cpu = statistics.median(r["cpu"] for r in results["bare"])
    bare_pss = statistics.median(r["pss"] for r in results["bare"])
    for kind in ("idle", "running"):
        cpu = statistics.median(r["cpu"] for r in results[kind])
        ratio = f"{cpu / bare_cpu:.1f}x the bare program" if bare_cpu > 0 else "the bare program used none"
        verdict = "met" if cpu < GOALS[kind] else "NOT met"
        print(f"{NAMES[kind]}: {cpu:.2f} % of one core, {ratio} (goal under {GOALS[kind]:.0f} %: {verdict})")
    pss_ratio = statistics.median(r["pss"] for r in results["idle"]) / bare_pss
    print(f"PSS host idle / bare program: {pss_ratio:.2f}x (budget {PSS_BUDGET:.1f}x: "
          f"{'met' if pss_ratio <= PSS_BUDGET else 'NOT met'})")
    print(f"load average at end: {load_average()}")


main()
