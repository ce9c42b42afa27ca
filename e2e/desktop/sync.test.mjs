// Desktop route of the sync, joined to the desktop suite's session: the web core runs in the
// host's main window on the host's own store commands and relay, against a fresh kavro_service.
// The store file on disk must hold the outbox until the service has accepted it.
import assert from 'node:assert/strict';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { harnessBundle, pageCaller, readStoreFile } from './harness.mjs';

// Paths from the repository root (the desktop suite runs there), so this file works from
// e2e/desktop/ as well as from here.
const browserSuite = join(process.cwd(), 'e2e/browser');
const { emailCode, startService, tempDir } = await import(pathToFileURL(join(browserSuite, 'support.mjs')).href);

const EMAIL = 'desktop-round-trip@kavro.test';
const CORS_ORIGIN = 'http://127.0.0.1:9';

const todo = (id, name, t) => ({ id, name, task_list_id: 'desk-list', status: 'active', is_completed: false, created_at: t, updated_at: t });

export function syncTests({ browser, binary, use }) {
  const serviceBinary = join(dirname(binary), '../service/kavro_service');
  const t0 = Date.now();
  let service = null;
  let dataDir = '';
  let token = '';
  let userId = '';

  /** The signed-in account's store record, read from disk. */
  const storeFile = () => readStoreFile(userId);
  const call = pageCaller(browser, 'kavroE2E', () => use('main'));

  const restart = async () => {
    service = await startService(serviceBinary, { dataDir, corsOrigin: CORS_ORIGIN });
  };
  process.once('exit', () => service?.proc.kill('SIGKILL'));

  return [
    {
      name: 'sync: the web core runs in the main window on the host bridge and signs in through the relay',
      fn: async () => {
        dataDir = await tempDir('kavro-e2e-service-');
        await restart();
        const { script } = await harnessBundle(join(browserSuite, 'harness/harness.ts'), 'kavroE2EHarness');
        await use('main');
        await browser.execute(script);
        assert.equal(await browser.execute(() => typeof window.kavroE2E), 'object');
        userId = await call('signIn', service.base, EMAIL, await emailCode(service.base, EMAIL));
        assert.ok(userId);
        token = await browser.execute(() => JSON.parse(localStorage.getItem('ziruvivuvu.desktop.auth')).token);
      },
    },
    {
      name: 'sync: the store file holds the outbox while the service is down, until the service accepts it',
      fn: async () => {
        await service.stop('SIGKILL');
        try {
          await call('stage', { todos: [todo('desk-1', '桌面端改动', t0)] });
          const failed = await call('flush', service.base);
          assert.equal(failed.ok, false);
          assert.equal(failed.error.status, 0);
          const file = storeFile();
          assert.deepEqual(file.outbox.map((e) => [e.entity, e.entityId]), [['todos', 'desk-1']]);
          assert.equal(file.outbox[0].payload.name, '桌面端改动');
        } finally {
          await restart();
        }
        assert.deepEqual(await call('sync', service.base, false), { ok: true, failures: [] });
        const file = storeFile();
        assert.deepEqual(file.outbox, []);
        assert.equal(file.data.todos.find((r) => r.id === 'desk-1')?.name, '桌面端改动');
        assert.ok(file.cursors.todo > 1e12);
      },
    },
    {
      name: 'sync: a change made on another device is downloaded and merged into the store file',
      fn: async () => {
        const auth = { Authorization: `Bearer ${token}` };
        const seen = await fetch(new URL('api/todo/sync-download', service.base), { headers: auth }).then((r) => r.json());
        assert.equal(seen.data.todos.find((r) => r.id === 'desk-1')?.name, '桌面端改动');
        const upload = await fetch(new URL('api/todo/sync-upload', service.base), {
          method: 'POST',
          headers: { ...auth, 'Content-Type': 'application/json' },
          body: JSON.stringify({ todos: [todo('desk-1', '另一台设备改过', t0 + 1_000)], todo_groups: [], todo_execution_records: [] }),
        });
        assert.equal(upload.status, 200);
        assert.deepEqual(await call('sync', service.base, false), { ok: true, failures: [] });
        assert.equal(storeFile().data.todos.find((r) => r.id === 'desk-1')?.name, '另一台设备改过');
      },
    },
    {
      name: 'sync: a 401 stops the run and the outbox stays on disk',
      fn: async () => {
        try {
          await call('stage', { todos: [todo('desk-2', '401 之后', t0 + 2_000)] });
          await call('setToken', 'not-a-valid-token');
          const result = await call('sync', service.base, false);
          assert.equal(result.ok, false);
          assert.equal(result.error.status, 401);
          assert.deepEqual(storeFile().outbox.map((e) => e.entityId), ['desk-2']);
          await call('setToken', token);
          assert.deepEqual(await call('sync', service.base, false), { ok: true, failures: [] });
          assert.deepEqual(storeFile().outbox, []);
        } finally {
          await service?.stop();
        }
      },
    },
  ];
}
