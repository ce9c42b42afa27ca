// Desktop route, end to end: the real host (WebKitWebDriver, --automation) runs the web core's
// sync through its own store commands and relay against a fresh kavro_service. The store file
// on disk must hold the outbox until the service has accepted it.
// Usage: node e2e/desktop-sync/round_trip.mjs BUILD_DIR RESULTS_DIR (under Xvfb, see run.sh)
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { serviceCall, startService, tempDir, writeJUnit } from '../browser/support.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [buildDir, results] = process.argv.slice(2);
const host = join(buildDir, 'src/kavro_time');
const serviceBinary = join(buildDir, 'service/kavro_service');
const driverHarness = join(here, '../desktop/harness.mjs');
const report = join(results, 'e2e-desktop-sync.xml');
const storeDir = join(process.env.XDG_DATA_HOME ?? '', 'com.qorvantil.virodozid.desktop');
const cases = [];

async function step(name, body) {
  const started = performance.now();
  try {
    await body();
    cases.push({ name, seconds: (performance.now() - started) / 1000 });
    console.log(`ok   ${name}`);
  } catch (error) {
    cases.push({ name, seconds: (performance.now() - started) / 1000, failure: error?.stack ?? String(error) });
    console.log(`FAIL ${name}\n${error?.stack ?? error}`);
  }
}

/** The store record on disk of the only signed-in account. */
function storeFile() {
  const names = existsSync(storeDir) ? readdirSync(storeDir).filter((n) => /^sync-data-.*\.json$/.test(n)) : [];
  assert.equal(names.length, 1, `one store file expected in ${storeDir}, found ${names.join(', ')}`);
  return JSON.parse(readFileSync(join(storeDir, names[0]), 'utf8'));
}

const EMAIL = 'desktop-round-trip@kavro.test';
const t0 = Date.now();
const todo = (id, name, t) => ({ id, name, task_list_id: 'desk-list', status: 'active', is_completed: false, created_at: t, updated_at: t });

async function main() {
  const missing = [host, serviceBinary, driverHarness].filter((p) => !existsSync(p));
  if (missing.length > 0) {
    cases.push({ name: 'desktop route', seconds: 0, skipped: `not built yet: ${missing.join(', ')}` });
    return;
  }
  const { startSession } = await import(driverHarness);
  const outDir = await tempDir('kavro-e2e-desktop-harness-');
  await build({
    configFile: false,
    logLevel: 'warn',
    build: {
      outDir,
      emptyOutDir: true,
      lib: { entry: join(here, '../browser/harness/harness.ts'), formats: ['iife'], name: 'kavroE2EHarness', fileName: () => 'harness.js' },
    },
  });
  const harnessSource = await readFile(join(outDir, 'harness.js'), 'utf8');
  const dataDir = await tempDir('kavro-e2e-service-');
  let service = await startService(serviceBinary, { dataDir, corsOrigin: 'http://127.0.0.1:9' });
  const { browser, driver } = await startSession(host);
  const call = (method, ...args) =>
    browser.executeAsync(
      (m, a, done) => window.kavroE2E[m](...a).then((v) => done({ ok: v ?? null }), (e) => done({ err: String(e?.message ?? e) })),
      method,
      args,
    ).then((r) => {
      if ('err' in r) throw new Error(r.err);
      return r.ok;
    });
  try {
    await step('the harness runs inside the main window, on the host bridge', async () => {
      const deadline = Date.now() + 20_000;
      for (;;) {
        const label = await browser.execute(() => (window.__KAVRO_IPC__ ? window.__KAVRO_IPC__.label : null));
        if (label === 'main') break;
        if (Date.now() > deadline) throw new Error('main window not found');
        await new Promise((r) => setTimeout(r, 200));
      }
      await browser.execute(harnessSource);
      assert.equal(await browser.execute(() => typeof window.kavroE2E), 'object');
    });

    await step('sign-in through the relay keeps the AuthRecord', async () => {
      await serviceCall(service.base, 'api/auth/send-email-code', { email: EMAIL, force_send: true });
      const { code } = await serviceCall(service.base, `__test/email-code?email=${encodeURIComponent(EMAIL)}`);
      assert.ok(await call('signIn', service.base, EMAIL, code));
    });

    await step('the store file holds the outbox while the service is down, until it accepts it', async () => {
      await service.stop('SIGKILL');
      await call('stage', { todos: [todo('desk-1', '桌面端改动', t0)] });
      const result = await call('flush', service.base);
      assert.equal(result.ok, false);
      assert.equal(result.error.status, 0);
      let file = storeFile();
      assert.deepEqual(file.outbox.map((e) => [e.entity, e.entityId]), [['todos', 'desk-1']]);
      assert.equal(file.outbox[0].payload.name, '桌面端改动');

      service = await startService(serviceBinary, { dataDir, corsOrigin: 'http://127.0.0.1:9' });
      assert.deepEqual(await call('sync', service.base, false), { ok: true, failures: [] });
      file = storeFile();
      assert.deepEqual(file.outbox, []);
      assert.equal(file.data.todos.find((r) => r.id === 'desk-1')?.name, '桌面端改动');
      assert.ok(file.cursors.todo > 1e12);
    });

    await step('a change from another device is downloaded and merged into the store file', async () => {
      const token = await browser.execute(() => JSON.parse(localStorage.getItem('ziruvivuvu.desktop.auth')).token);
      const seen = await fetch(new URL('api/todo/sync-download', service.base), { headers: { Authorization: `Bearer ${token}` } }).then((r) => r.json());
      assert.equal(seen.data.todos.find((r) => r.id === 'desk-1')?.name, '桌面端改动');
      await fetch(new URL('api/todo/sync-upload', service.base), {
        method: 'POST',
        headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
        body: JSON.stringify({ todos: [todo('desk-1', '另一台设备改过', t0 + 1_000)], todo_groups: [], todo_execution_records: [] }),
      });
      assert.deepEqual(await call('sync', service.base, false), { ok: true, failures: [] });
      assert.equal(storeFile().data.todos.find((r) => r.id === 'desk-1')?.name, '另一台设备改过');
    });

    await step('a 401 stops the run and the outbox stays on disk', async () => {
      await call('stage', { todos: [todo('desk-2', '401', t0 + 2_000)] });
      const token = await browser.execute(() => JSON.parse(localStorage.getItem('ziruvivuvu.desktop.auth')).token);
      await call('setToken', 'not-a-valid-token');
      const result = await call('sync', service.base, false);
      assert.equal(result.error?.status, 401);
      assert.deepEqual(storeFile().outbox.map((e) => e.entityId), ['desk-2']);
      await call('setToken', token);
    });
  } finally {
    await browser.deleteSession().catch(() => undefined);
    driver.kill();
    await service.stop();
  }
}

try {
  await main();
} catch (error) {
  cases.push({ name: 'desktop route set-up', seconds: 0, failure: error?.stack ?? String(error) });
  console.log(`FAIL set-up\n${error?.stack ?? error}`);
}
await writeJUnit(report, 'e2e-desktop-sync', cases);
process.exit(cases.some((c) => c.failure) ? 1 : 0);
