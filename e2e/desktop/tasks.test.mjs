// Desktop route of the tasks page, joined to the desktop suite's session: the tasks harness of
// the browser suite runs in the host's main window (a layer over the shell) on the host's store
// commands and relay, against a fresh kavro_service. A user creates a todo list, adds a todo by
// quick entry, switches the three views, completes and restores it, and drags the sidebar to
// its limit, which a reload of the window keeps.
import assert from 'node:assert/strict';
import { readFile, readdir } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { build } from 'vite';
import react from '@vitejs/plugin-react';

const browserSuite = join(process.cwd(), 'e2e/browser');
const { serviceCall, startService, tempDir } = await import(pathToFileURL(join(browserSuite, 'support.mjs')).href);

const EMAIL = 'desktop-tasks@kavro.test';
const CORS_ORIGIN = 'http://127.0.0.1:9';

/** The harness as one script plus its stylesheet text. */
async function tasksHarness() {
  const outDir = await tempDir('kavro-e2e-tasks-harness-');
  await build({
    configFile: false,
    logLevel: 'warn',
    plugins: [react()],
    define: { 'process.env.NODE_ENV': '"production"' },
    build: {
      outDir,
      emptyOutDir: true,
      assetsInlineLimit: 0,
      lib: { entry: join(browserSuite, 'tasks/tasks.tsx'), formats: ['iife'], name: 'kavroTasksHarness', fileName: () => 'tasks.js' },
    },
  });
  const files = await readdir(outDir);
  const css = await Promise.all(files.filter((f) => f.endsWith('.css')).map((f) => readFile(join(outDir, f), 'utf8')));
  return { script: await readFile(join(outDir, 'tasks.js'), 'utf8'), css: css.join('\n') };
}

export function tasksTests({ browser, binary, use, eventually, sleep }) {
  const serviceBinary = join(dirname(binary), '../service/kavro_service');
  let service = null;
  let harness = null;
  process.once('exit', () => service?.proc.kill('SIGKILL'));

  const inject = async () => {
    await use('main');
    await browser.execute((css) => {
      const style = document.createElement('style');
      style.textContent = css;
      document.head.appendChild(style);
    }, harness.css);
    await browser.execute(harness.script);
    await browser.execute((base) => window.kavroTasks.mount(base), service.base);
  };
  const call = async (method, ...args) => {
    const reply = await browser.executeAsync(
      (m, a, done) => Promise.resolve().then(() => window.kavroTasks[m](...a)).then((v) => done({ ok: v ?? null }), (e) => done({ err: String(e?.message ?? e) })),
      method,
      args,
    );
    if ('err' in reply) throw new Error(reply.err);
    return reply.ok;
  };
  const codeFor = async (email) => {
    await serviceCall(service.base, 'api/auth/send-email-code', { email, force_send: true });
    return (await serviceCall(service.base, `__test/email-code?email=${encodeURIComponent(email)}`)).code;
  };
  const exists = (selector) => browser.execute((s) => Boolean(document.querySelector(s)), selector);
  const text = (selector) => browser.execute((s) => document.querySelector(s)?.textContent ?? '', selector);
  // On a timeout the message carries what the page showed, to tell a slow load from a lost one.
  const pageState = () =>
    browser.execute(() =>
      JSON.stringify({
        signedIn: window.kavroTasks?.signedIn() ?? null,
        message: window.kavroTasks?.message?.() ?? null,
        layer: (document.getElementById('kavro-tasks-harness')?.innerText ?? '').slice(0, 200),
      }),
    );
  const until = async (what, probe, ms = 10_000) => {
    const ok = await eventually(probe, Boolean, ms);
    if (!ok) assert.fail(`timed out waiting for ${what}: ${await pageState().catch((e) => String(e))}`);
    return ok;
  };
  const clickButton = async (label) => (await browser.$(`button[aria-label="${label}"]`)).click();

  return [
    {
      name: 'tasks: a todo list made in the main window takes a quick-entry todo, switches views, completes and restores it',
      fn: async () => {
        service = await startService(serviceBinary, { dataDir: await tempDir('kavro-e2e-tasks-service-'), corsOrigin: CORS_ORIGIN });
        harness = await tasksHarness();
        await use('main');
        await browser.refresh();
        await inject();
        assert.ok(await call('signIn', service.base, EMAIL, await codeFor(EMAIL)));

        await clickButton('新建清单');
        await (await browser.$('input[aria-label="清单名称"]')).setValue('桌面清单');
        await (await browser.$('button=保存清单')).click();
        await until('the new list', () => exists('[data-list-id][data-selected="true"]'));
        assert.match(await text('[data-list-id][data-selected="true"]'), /桌面清单待办清单/);

        const input = await browser.$('input[aria-label="新建待办"]');
        await input.click();
        await input.setValue('桌面端待办');
        await browser.keys('Enter');
        await until('the quick-entry row', async () => (await text('section[data-section="__ungrouped__"]')).includes('桌面端待办'));
        assert.equal(await input.getValue(), '');

        for (const [mode, probe] of [
          ['看板视图', 'section[aria-label="未分组"] [data-todo-id]'],
          ['四象限视图', 'section[aria-label="不重要不紧急"] [data-bucket="week"] [data-todo-id]'],
          ['列表视图', 'section[data-section="__ungrouped__"] [data-todo-id]'],
        ]) {
          await clickButton('待办视图与显示设置');
          await (await browser.$(`button[role="menuitemradio"]*=${mode}`)).click();
          await until(mode, () => exists(probe));
        }

        await (await browser.$('section[data-section="__ungrouped__"] [data-todo-id] input[type="checkbox"]')).click();
        await until('the completed row', () => exists('section[data-section="history"] [data-todo-id]'), 5000);
        assert.equal((await call('todo', '桌面端待办')).is_completed, true);
        await (await browser.$('section[data-section="history"] [data-todo-id] input[type="checkbox"]')).click();
        await until('the restored row', () => exists('section[data-section="__ungrouped__"] [data-todo-id]'));
        assert.equal((await call('todo', '桌面端待办')).is_completed, false);
      },
    },
    {
      name: 'tasks: the sidebar dragged past its limit stays at 500 px after the window reloads',
      fn: async () => {
        await use('main');
        const handle = await browser.$('[aria-label="调整侧栏宽度"]');
        await browser.performActions([
          {
            type: 'pointer',
            id: 'mouse',
            parameters: { pointerType: 'mouse' },
            actions: [
              { type: 'pointerMove', origin: handle, x: 0, y: 0 },
              { type: 'pointerDown', button: 0 },
              { type: 'pointerMove', origin: 'pointer', x: 200, y: 0, duration: 100 },
              { type: 'pointerMove', origin: 'pointer', x: 300, y: 0, duration: 100 },
              { type: 'pointerUp', button: 0 },
            ],
          },
        ]);
        await browser.releaseActions();
        assert.equal(await handle.getAttribute('aria-valuenow'), '500');
        await browser.saveScreenshot(join(dirname(process.env.KAVRO_E2E_REPORT ?? '/tmp/x'), 'desktop-tasks-list.png')).catch(() => undefined);
        await browser.refresh();
        await sleep(500);
        await inject();
        // The shell's own store runs in this window too and may drop the shared sign-in while
        // both start; the account's lists come back from its store file and the service.
        if (!(await call('signedIn'))) await call('signIn', service.base, EMAIL, await codeFor(EMAIL));
        await until('the stored list after the reload', () => exists('[data-list-id]'), 30_000);
        assert.equal(await (await browser.$('[aria-label="调整侧栏宽度"]')).getAttribute('aria-valuenow'), '500');
        // Leave the window to the suites after this one.
        await browser.refresh();
        await service.stop();
      },
    },
  ];
}
