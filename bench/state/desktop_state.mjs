// The state store in the real host's main window with a 20,000-row data set in its store file.
// Prints figures; run by hand:
//   xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- node bench/state/desktop_state.mjs BUILD_DIR [RUNS]
// 1. Start-up: from the host process's start (read from /proc) to the page's mark
//    "kavro:state-loaded" (the store holds the loaded data) and "kavro:state-painted" (the
//    first frame painted after it), per program start.
// 2. One action changing one row, in the state harness of the e2e suites mounted in the main
//    window: its synchronous part in the page (setter, tracking, overlay, a work-mode display
//    filter), the time until its row is in the outbox of the store file, and until the snapshot
//    is saved too (store commands, file written with fsync).
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, statSync, writeFileSync, existsSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { build } from 'vite';
import react from '@vitejs/plugin-react';
import { benchDataSet, median, USER_ID, workModePreferences } from './dataset.mjs';

const buildDir = resolve(process.argv[2] ?? 'build');
const runs = Number(process.argv[3] ?? 7);
const home = mkdtempSync(join(tmpdir(), 'kavro-state-bench-'));
Object.assign(process.env, { HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_STATE_HOME: join(home, 'state'), WEBKIT_DISABLE_COMPOSITING_MODE: '1' });
const { startSession } = await import('../../e2e/desktop/harness.mjs');
const binary = join(buildDir, 'src/kavro_time');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The store file, written as the host writes it.
const storeDir = join(home, 'data/com.qorvantil.virodozid.desktop');
mkdirSync(storeDir, { recursive: true, mode: 0o700 });
const data = { ...benchDataSet(), local_snapshot_schema_version: 4 };
const storePath = join(storeDir, `sync-data-${USER_ID}.json`);
writeFileSync(storePath, JSON.stringify({ version: 2, revision: 1, data, outbox: [], cursors: {}, updatedAt: Date.now(), auxiliary: {} }), { mode: 0o600 });
console.log(`store file ${(statSync(storePath).size / 1e6).toFixed(1)} MB, ${data.task_lists.length + data.todos.length} rows`);

/** Our host process: this program's binary, run with this bench's HOME (other users of the machine run theirs). */
function hostPid() {
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const cmdline = readFileSync(`/proc/${name}/cmdline`, 'utf8').split('\0');
      if (cmdline[0] !== binary) continue;
      if (readFileSync(`/proc/${name}/environ`, 'utf8').split('\0').includes(`HOME=${home}`)) return Number(name);
    } catch {
      // The process ended or is not ours to read.
    }
  }
  return null;
}

/** Epoch ms of a process's start: boot time from /proc/uptime (10 ms ticks), plus its start tick. */
function processStartMs(pid) {
  const uptime = Number(readFileSync('/proc/uptime', 'utf8').split(' ')[0]);
  const boot = Date.now() - uptime * 1000;
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return boot + (Number(fields[19]) / 100) * 1000; // field 22 of stat; CLK_TCK is 100 on Linux
}

async function useMain(browser) {
  for (let tries = 0; tries < 100; tries += 1) {
    for (const handle of await browser.getWindowHandles()) {
      await browser.switchToWindow(handle);
      if ((await browser.execute(() => window.__KAVRO_IPC__?.label)) === 'main') return;
    }
    await sleep(100);
  }
  throw new Error('no main window');
}

async function session(body) {
  const { browser, driver } = await startSession(binary);
  let pid = null;
  try {
    for (let i = 0; i < 100 && !pid; i += 1) {
      pid = hostPid();
      if (!pid) await sleep(20);
    }
    await useMain(browser);
    return await body(browser, pid);
  } finally {
    await browser.deleteSession().catch(() => undefined);
    driver.kill('SIGTERM');
    for (let i = 0; i < 200 && pid && existsSync(`/proc/${pid}`); i += 1) await sleep(50);
  }
}

// The sign-in the page finds at start (local storage lives in the host's web data folder).
await session((browser) =>
  browser.execute((user) => localStorage.setItem('ziruvivuvu.desktop.auth', JSON.stringify({ token: 'bench', user: { id: user } })), USER_ID),
);

console.log(`load average before: ${loadavg().map((x) => x.toFixed(2)).join(' ')}`);
const loaded = [];
const painted = [];
for (let n = 0; n < runs; n += 1) {
  await session(async (browser, pid) => {
    const started = processStartMs(pid);
    let marks = null;
    for (let i = 0; i < 600 && !marks; i += 1) {
      marks = await browser.execute(() => {
        const l = performance.getEntriesByName('kavro:state-loaded')[0];
        const p = performance.getEntriesByName('kavro:state-painted')[0];
        return l && p ? [performance.timeOrigin + l.startTime, performance.timeOrigin + p.startTime] : null;
      });
      if (!marks) await sleep(50);
    }
    if (!marks) throw new Error('the page never marked its loaded state');
    loaded.push(marks[0] - started);
    painted.push(marks[1] - started);
  });
}
const fmt = (xs) => `median ${median(xs).toFixed(0)} ms, min ${Math.min(...xs).toFixed(0)}, max ${Math.max(...xs).toFixed(0)} (n=${xs.length})`;
console.log(`start-up, process start to the store holding the data: ${fmt(loaded)}`);
console.log(`start-up, process start to the first frame painted after it: ${fmt(painted)}`);

const outDir = mkdtempSync(join(tmpdir(), 'kavro-state-bench-harness-'));
await build({
  configFile: false,
  logLevel: 'warn',
  plugins: [react()],
  define: { 'process.env.NODE_ENV': '"production"' },
  build: { outDir, lib: { entry: 'e2e/browser/harness/state_harness.tsx', formats: ['iife'], name: 'kavroStateHarness', fileName: () => 'state.js' } },
});
const script = readFileSync(join(outDir, 'state.js'), 'utf8');
await session(async (browser) => {
  await browser.execute(script);
  await browser.execute(() => window.kavroStateE2E.mount('http://127.0.0.1:9/'));
  for (let i = 0; i < 600 && !(await browser.execute(() => window.kavroStateE2E.ready())); i += 1) await sleep(50);
  await browser.executeAsync((done) => window.kavroStateE2E.settled().then(() => done(null)));
  const preferences = workModePreferences();
  const results = [];
  for (let n = 0; n < 30; n += 1) {
    results.push(
      await browser.executeAsync((index, prefs, done) => window.kavroStateE2E.timedAction(index, prefs).then(done, (e) => done({ error: String(e) })), n * 97, preferences),
    );
  }
  if (results.some((r) => r.error)) throw new Error(JSON.stringify(results.find((r) => r.error)));
  // WebKit's performance.now() is coarse (whole milliseconds here): the figure is to 1 ms.
  console.log(`one action, synchronous part in the page: ${fmt(results.map((r) => r.syncMs))}`);
  console.log(`one action, its row in the outbox of the store file: ${fmt(results.map((r) => r.outboxMs))}`);
  console.log(`one action, the snapshot saved too: ${fmt(results.map((r) => r.snapshotMs))}`);
});
console.log(`load average after: ${loadavg().map((x) => x.toFixed(2)).join(' ')}`);
