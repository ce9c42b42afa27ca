// A full sync run (flush, then download of N rows, merged and saved) in the real host's main window
// against a fresh kavro_service seeded with N todos, for each size given (rising), `runs` times each.
// Prints figures with the cost per row; run by hand from the repository root, after a build:
//   xvfb-run -a dbus-run-session -- node bench/sync/desktop_download.mjs [rows,rows,...] [runs]
// (default 20000 rows, 3 runs).
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { readFile } from 'node:fs/promises';
import { build } from 'vite';
import { startService, serviceCall } from '../../e2e/browser/support.mjs';
const buildDir = resolve('build');
const home = mkdtempSync(join(tmpdir(), 'kavro-bench-home-'));
Object.assign(process.env, { HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_STATE_HOME: join(home, 'state'), WEBKIT_DISABLE_COMPOSITING_MODE: '1' });
const { startSession } = await import('../../e2e/desktop/harness.mjs');
const outDir = mkdtempSync(join(tmpdir(), 'kavro-bench-harness-'));
await build({ configFile: false, logLevel: 'warn', build: { outDir, lib: { entry: 'e2e/browser/harness/harness.ts', formats: ['iife'], name: 'h', fileName: () => 'harness.js' } } });
const script = await readFile(join(outDir, 'harness.js'), 'utf8');
const service = await startService(join(buildDir, 'service/kavro_service'), { dataDir: mkdtempSync(join(tmpdir(), 'svc-')), corsOrigin: 'http://127.0.0.1:9' });
const email = 'b@kavro.test';
await serviceCall(service.base, 'api/auth/send-email-code', { email, force_send: true });
let { code } = await serviceCall(service.base, `__test/email-code?email=${email}`);
const { token } = await serviceCall(service.base, 'api/auth/email-login', { email, code });
const sizes = (process.argv[2] ?? '20000').split(',').map(Number).sort((a, b) => a - b);
const runs = Number(process.argv[3] ?? 3);
const t = Date.now();
let seeded = 0;
async function seed(rows) {
  for (let s = seeded; s < rows; s += 2000) {
    const n = Math.min(2000, rows - s);
    await fetch(new URL('api/todo/sync-upload', service.base), { method: 'POST', headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({ todos: Array.from({ length: n }, (_, k) => ({ id: `00000000-0000-4000-8000-${String(s + k).padStart(12, '0')}`, name: `任务 ${s + k}`, task_list_id: 'l', status: 'active', sort_order: s + k, created_at: t, updated_at: t })), todo_groups: [], todo_execution_records: [] }) });
  }
  seeded = rows;
}
const { browser, driver } = await startSession(join(buildDir, 'src/kavro_time'));
try {
  for (const h of await browser.getWindowHandles()) { await browser.switchToWindow(h); if ((await browser.execute(() => window.__KAVRO_IPC__?.label)) === 'main') break; }
  await browser.execute(script);
  const call = (m, ...a) => browser.executeAsync((m, a, done) => Promise.resolve().then(() => window.kavroE2E[m](...a)).then(done, (e) => done({ error: String(e) })), m, a);
  await serviceCall(service.base, 'api/auth/send-email-code', { email, force_send: true });
  ({ code } = await serviceCall(service.base, `__test/email-code?email=${email}`));
  await call('signIn', service.base, email, code);
  for (const rows of sizes) {
    await seed(rows);
    const times = [];
    for (let i = 0; i < runs; i++) {
      const s = performance.now();
      const r = await call('sync', service.base, true);
      times.push(performance.now() - s);
      console.log(`full sync run (flush + download ${rows} rows, merged, saved): ${times[i].toFixed(0)} ms`, JSON.stringify(r));
    }
    const sorted = [...times].sort((a, b) => a - b);
    const median = sorted[sorted.length >> 1];
    console.log(`${rows} rows: median ${median.toFixed(0)} ms (min ${sorted[0].toFixed(0)}, max ${sorted.at(-1).toFixed(0)}), ${(median / rows * 1000).toFixed(1)} us/row`);
  }
} finally { await browser.deleteSession().catch(() => {}); driver.kill('SIGTERM'); await service.stop(); }
