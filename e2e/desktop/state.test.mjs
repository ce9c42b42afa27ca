// Desktop route of the state store, joined to the desktop suite's session: the real
// `AppStateProvider` (the state harness of the browser suite) runs in the host's main window on
// the host's store commands and relay, against a fresh kavro_service. A change made by an action
// must reach the service, or stay in the store file on disk while the service is down.
import assert from 'node:assert/strict';
import { Buffer } from 'node:buffer';
import { existsSync, readFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { build } from 'vite';
import react from '@vitejs/plugin-react';

const browserSuite = join(process.cwd(), 'e2e/browser');
const { serviceCall, startService, tempDir } = await import(pathToFileURL(join(browserSuite, 'support.mjs')).href);

const EMAIL = 'desktop-state@kavro.test';
const CORS_ORIGIN = 'http://127.0.0.1:9';

async function stateHarnessScript() {
  const outDir = await tempDir('kavro-e2e-state-harness-');
  await build({
    configFile: false,
    logLevel: 'warn',
    plugins: [react()],
    define: { 'process.env.NODE_ENV': '"production"' },
    build: {
      outDir,
      emptyOutDir: true,
      lib: { entry: join(browserSuite, 'harness/state_harness.tsx'), formats: ['iife'], name: 'kavroStateHarness', fileName: () => 'state.js' },
    },
  });
  return readFile(join(outDir, 'state.js'), 'utf8');
}

export function stateTests({ browser, binary, use, eventually }) {
  const serviceBinary = join(dirname(binary), '../service/kavro_service');
  const storeDir = join(process.env.XDG_DATA_HOME ?? '', 'com.qorvantil.virodozid.desktop');
  let service = null;
  let dataDir = '';
  let userId = '';
  process.once('exit', () => service?.proc.kill('SIGKILL'));

  const storeFile = () => {
    const key = /^[A-Za-z0-9_-]*$/.test(userId) ? userId : `encoded~${Buffer.from(userId, 'utf8').toString('hex')}`;
    const path = join(storeDir, `sync-data-${key}.json`);
    assert.ok(existsSync(path), `no store file ${path}`);
    return JSON.parse(readFileSync(path, 'utf8'));
  };
  const call = async (method, ...args) => {
    await use('main');
    const reply = await browser.executeAsync(
      (m, a, done) => Promise.resolve().then(() => window.kavroStateE2E[m](...a)).then((v) => done({ ok: v ?? null }), (e) => done({ err: String(e?.message ?? e) })),
      method,
      args,
    );
    if ('err' in reply) throw new Error(reply.err);
    return reply.ok;
  };
  const addTodo = async (name) => {
    await use('main');
    await browser.$('#todo-name').setValue(name);
    await browser.$('#add-todo').click();
  };
  const message = () => browser.$('[data-testid="message"]').getText();
  const serviceTodos = async (token) => {
    const reply = await fetch(new URL('api/todo/sync-download', service.base), { headers: { Authorization: `Bearer ${token}` } }).then((r) => r.json());
    return reply.data.todos;
  };

  return [
    {
      name: 'state: an action in the main window reaches the service through the relay',
      fn: async () => {
        dataDir = await tempDir('kavro-e2e-state-service-');
        service = await startService(serviceBinary, { dataDir, corsOrigin: CORS_ORIGIN });
        const script = await stateHarnessScript();
        await use('main');
        await browser.execute(script);
        await call('mount', service.base);
        await serviceCall(service.base, 'api/auth/send-email-code', { email: EMAIL, force_send: true });
        const { code } = await serviceCall(service.base, `__test/email-code?email=${encodeURIComponent(EMAIL)}`);
        userId = await call('signIn', service.base, EMAIL, code);
        assert.ok(userId);
        await addTodo('桌面端状态仓库添加');
        assert.equal(await eventually(message, (m) => m === '待办已保存', 10_000), '待办已保存');
        const token = await browser.execute(() => JSON.parse(localStorage.getItem('ziruvivuvu.desktop.auth')).token);
        assert.ok((await serviceTodos(token)).some((t) => t.name === '桌面端状态仓库添加'));
      },
    },
    {
      name: 'state: with the service down the change waits in the store file; the background loop delivers it',
      fn: async () => {
        const port = Number(new URL(service.base).port);
        await service.stop('SIGKILL');
        try {
          await addTodo('服务停止时桌面端添加');
          const shown = await eventually(message, (m) => m.startsWith('已保存本地，稍后同步：'), 10_000);
          assert.match(shown, /^已保存本地，稍后同步：/);
          const queued = storeFile().outbox.find((e) => e.entity === 'todos' && e.payload.name === '服务停止时桌面端添加');
          assert.ok(queued, 'the row is in the outbox of the store file on disk');
        } finally {
          service = await startService(serviceBinary, { dataDir, corsOrigin: CORS_ORIGIN, port });
        }
        // No click: the background loop retries on its own (60 s after one failed run).
        const outbox = await eventually(() => storeFile().outbox, (o) => o.length === 0, 90_000);
        assert.deepEqual(outbox, []);
        const token = await browser.execute(() => JSON.parse(localStorage.getItem('ziruvivuvu.desktop.auth')).token);
        assert.ok((await serviceTodos(token)).some((t) => t.name === '服务停止时桌面端添加'));
        await service.stop();
      },
    },
  ];
}
