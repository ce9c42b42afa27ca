// Desktop route of the state store, joined to the desktop suite's session: the real
// `AppStateProvider` (the state harness of the browser suite) runs in the host's main window on
// the host's store commands and relay, against a fresh kavro_service. A change made by an action
// must reach the service, or stay in the store file on disk while the service is down.
import assert from 'node:assert/strict';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { harnessBundle, pageCaller, readStoreFile } from './harness.mjs';

const browserSuite = join(process.cwd(), 'e2e/browser');
const { emailCode, startService, tempDir } = await import(pathToFileURL(join(browserSuite, 'support.mjs')).href);

const EMAIL = 'desktop-state@kavro.test';
const CORS_ORIGIN = 'http://127.0.0.1:9';

export function stateTests({ browser, binary, use, eventually }) {
  const serviceBinary = join(dirname(binary), '../service/kavro_service');
  let service = null;
  let dataDir = '';
  let userId = '';
  process.once('exit', () => service?.proc.kill('SIGKILL'));

  const storeFile = () => readStoreFile(userId);
  const call = pageCaller(browser, 'kavroStateE2E', () => use('main'));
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
        const { script } = await harnessBundle(join(browserSuite, 'harness/state_harness.tsx'), 'kavroStateHarness');
        await use('main');
        // From a fresh page: the app left by the suite before would sign in beneath the harness.
        await browser.refresh();
        await browser.execute(script);
        await call('mount', service.base);
        userId = await call('signIn', service.base, EMAIL, await emailCode(service.base, EMAIL));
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
