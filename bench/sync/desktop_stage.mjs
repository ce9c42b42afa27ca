// One staged change against a data set of MIB MiB (default 10) in the real host (desktop route): the page
// loads the record, adds the entry and saves it with compare-and-set through the host's store
// commands, which write the file with fsync. Prints figures; run by hand:
//   xvfb-run -a dbus-run-session -- node bench/sync/desktop_stage.mjs BUILD_DIR [MIB]
import { mkdtempSync, readdirSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { build } from 'vite';

const buildDir = resolve(process.argv[2] ?? 'build');
const stageMiB = Number(process.argv[3] ?? 10); // the data set's size in MiB of JSON
const home = mkdtempSync(join(tmpdir(), 'kavro-bench-home-'));
Object.assign(process.env, { HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_STATE_HOME: join(home, 'state'), WEBKIT_DISABLE_COMPOSITING_MODE: '1' });
const { startSession } = await import('../../e2e/desktop/harness.mjs');

const outDir = mkdtempSync(join(tmpdir(), 'kavro-bench-harness-'));
await build({
  configFile: false,
  logLevel: 'warn',
  build: { outDir, lib: { entry: 'e2e/browser/harness/harness.ts', formats: ['iife'], name: 'kavroE2EHarness', fileName: () => 'harness.js' } },
});
const { readFile } = await import('node:fs/promises');
const script = await readFile(join(outDir, 'harness.js'), 'utf8');

const { browser, driver } = await startSession(join(buildDir, 'src/kavro_time'));
try {
  for (const handle of await browser.getWindowHandles()) {
    await browser.switchToWindow(handle);
    if ((await browser.execute(() => window.__KAVRO_IPC__?.label)) === 'main') break;
  }
  await browser.execute(script);
  await browser.execute(() => localStorage.setItem('ziruvivuvu.desktop.auth', JSON.stringify({ token: 'bench', user: { id: 'bench' } })));
  const call = (m, ...a) => browser.executeAsync((m, a, done) => Promise.resolve().then(() => window.kavroE2E[m](...a)).then(done, (e) => done({ error: String(e) })), m, a);
  const t = Date.now();
  // Rows until the data set's JSON text is 10 MiB of UTF-8.
  const todos = [];
  for (let i = 0, bytes = 0; bytes < stageMiB * 1024 * 1024; i += 1) {
    todos.push({
      id: `00000000-0000-4000-8000-${String(i).padStart(12, '0')}`, name: `任务 ${i}`, task_list_id: 'bench-list', status: 'active',
      is_completed: i % 3 === 0, sort_order: i, created_at: t, updated_at: t, note: 'x'.repeat(120),
    });
    bytes += Buffer.byteLength(JSON.stringify(todos[i])) + 1;
  }
  console.log(`data set: ${todos.length} rows, ${(Buffer.byteLength(JSON.stringify({ todos })) / 1048576).toFixed(1)} MiB of JSON`);
  for (let i = 0; i < todos.length; i += 10_000) await call('saveSnapshot', { todos: todos.slice(i, i + 10_000) });
  const dir = join(home, 'data/com.qorvantil.virodozid.desktop');
  const file = readdirSync(dir).find((n) => n === 'sync-data-bench.json');
  console.log(`store file: ${(statSync(join(dir, file)).size / 1e6).toFixed(1)} MB`);
  const times = [];
  for (let n = 0; n < 20; n += 1) {
    const ms = await call('stageTimed', { todos: [{ ...todos[n], name: `改动 ${n}`, updated_at: Date.now() }] });
    if (typeof ms !== 'number') throw new Error(JSON.stringify(ms));
    times.push(ms);
  }
  const loads = [];
  for (let n = 0; n < 5; n += 1) {
    loads.push(await browser.executeAsync((done) => { const s = performance.now(); window.__KAVRO_IPC__.invoke('storage_load_state', { input: { userId: 'bench' } }).then(() => done(performance.now() - s)); }));
  }
  console.log('storage_load_state alone (ms):', loads.map((x) => x.toFixed(0)).join(' '));
  times.sort((a, b) => a - b);
  const mean = times.reduce((s, x) => s + x, 0) / times.length;
  console.log(`stage one change, later change of a page (no load), 20 runs: mean ${mean.toFixed(0)} ms, min ${times[0].toFixed(0)} ms, median ${times[10].toFixed(0)} ms, max ${times.at(-1).toFixed(0)} ms`);
  // A freshly loaded page: its first change after it loaded the record (the app's state store
  // loads it at start, untimed here), and its first change without any load before it.
  for (const loadedFirst of [true, false]) {
    const first = [];
    for (let n = 0; n < 7; n += 1) {
      await browser.refresh();
      await browser.execute(script);
      if (loadedFirst) await call('outbox');
      const ms = await call('stageTimed', { todos: [{ ...todos[n], name: `首改 ${n}`, updated_at: Date.now() }] });
      if (typeof ms !== 'number') throw new Error(JSON.stringify(ms));
      first.push(ms);
    }
    first.sort((a, b) => a - b);
    const what = loadedFirst ? 'first change after the page loaded the record' : 'first change of a page that never loaded it (load included)';
    console.log(`stage one change, ${what}, 7 runs: min ${first[0].toFixed(0)} ms, median ${first[3].toFixed(0)} ms, max ${first.at(-1).toFixed(0)} ms`);
  }
} finally {
  await browser.deleteSession().catch(() => undefined);
  driver.kill('SIGTERM');
}
