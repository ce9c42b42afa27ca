// The focus page in the real host, as a user does it: a one-minute focus on an event, the
// floating window opened and left flush at the right edge (it folds into the tab after 5 s),
// the run ended in its rest and recorded in the dialog, and the session found in the record list after
// the program was started again. Runs in its own sessions (the program is restarted), after the
// desktop suite. Screenshots of the screen go to RESULTS_DIR/screens.
// Usage (inside the desktop run): node e2e/desktop/focus_page_flow.mjs RESULTS_DIR
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { build } from 'vite';
import { junitSteps, startSession } from './harness.mjs';

const browserSuite = join(process.cwd(), 'e2e/browser');
const { serviceCall, startService, tempDir } = await import(pathToFileURL(join(browserSuite, 'support.mjs')).href);
const binary = process.env.KAVRO_HOST_BINARY;
const results = process.argv[2] ?? '/tmp';
const shots = join(results, 'screens');
mkdirSync(shots, { recursive: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const EMAIL = 'desktop-focus@kavro.test';
const EVENT = { id: 'focus-ev-1', name: '桌面专注练习', status: 'normal', icon: 'emoji:📗', sort_order: 1, created_at: Date.now(), updated_at: Date.now() };

const shot = (name) => spawnSync('import', ['-window', 'root', join(shots, `desktop-${name}.png`)]);

async function harnessScript() {
  const outDir = await tempDir('kavro-e2e-focus-flow-');
  await build({
    configFile: false,
    logLevel: 'warn',
    build: { outDir, emptyOutDir: true, lib: { entry: join(browserSuite, 'harness/harness.ts'), formats: ['iife'], name: 'kavroE2EHarness', fileName: () => 'harness.js' } },
  });
  return readFile(join(outDir, 'harness.js'), 'utf8');
}

function helpers(browser) {
  const use = async (label) => {
    const deadline = Date.now() + 20_000;
    while (Date.now() < deadline) {
      for (const handle of await browser.getWindowHandles()) {
        await browser.switchToWindow(handle);
        const found = await browser.execute(() => (window.__KAVRO_IPC__ ? window.__KAVRO_IPC__.label : null));
        if (found === label) return;
      }
      await sleep(200);
    }
    throw new Error(`no window labelled ${label}`);
  };
  const invoke = (command, args) =>
    browser.executeAsync((c, a, done) => window.__KAVRO_IPC__.invoke(c, a).then((v) => done({ ok: v ?? null }), (e) => done({ err: e })), command, args ?? {});
  const until = async (what, read, ms = 20_000) => {
    const deadline = Date.now() + ms;
    let last;
    while (Date.now() < deadline) {
      last = await read();
      if (last) return last;
      await sleep(200);
    }
    const page = await browser.execute(() => [location.href, document.body.innerText.slice(0, 400)]).catch(() => null);
    throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)}; page: ${JSON.stringify(page)})`);
  };
  const button = (name) => browser.$(`//button[normalize-space(.)="${name}"]`);
  return { use, invoke, until, button };
}

const steps = junitSteps('desktop-focus-page', join(results, 'e2e-desktop-focus-page.xml'));
const step = steps.step;

// The page syncs on its own to the address the host was built for: the service listens there.
const builtBase = new URL(/^KAVRO_API_BASE:STRING=(.*)$/m.exec(readFileSync(join(dirname(binary), '../CMakeCache.txt'), 'utf8'))[1]);
const service = await startService(join(dirname(binary), '../service/kavro_service'), {
  dataDir: await tempDir('kavro-e2e-focus-svc-'), corsOrigin: 'http://127.0.0.1:9', port: Number(builtBase.port),
});
let session = await startSession(binary);
try {
  let { browser } = session;
  let h = helpers(browser);

  await step('focus page: signed in, with an event, the main window opens the focus page', async () => {
    await h.use('main');
    await browser.execute(await harnessScript());
    await serviceCall(service.base, 'api/auth/send-email-code', { email: EMAIL, force_send: true });
    const { code } = await serviceCall(service.base, `__test/email-code?email=${encodeURIComponent(EMAIL)}`);
    await browser.executeAsync((b, e, c, done) => window.kavroE2E.signIn(b, e, c).then(done, (x) => done(String(x))), service.base, EMAIL, code);
    await browser.executeAsync((ev, done) => window.kavroE2E.stage({ focus_items: [ev] }).then(() => done(true), (x) => done(String(x))), EVENT);
    const synced = await browser.executeAsync((b, done) => window.kavroE2E.sync(b, false).then(done, (x) => done(String(x))), service.base);
    assert.deepEqual(synced, { ok: true, failures: [] });
    // FOCUS_FACE=flip|room shows that face (the look checks of the faces in the host).
    await browser.execute((face) => {
      const prefs = JSON.parse(localStorage.getItem('ziruvivuvu_ui_prefs') || '{}');
      localStorage.setItem('ziruvivuvu_ui_prefs', JSON.stringify({ ...prefs, focusTimerStyle: face, focusRoomIsDay: true }));
    }, process.env.FOCUS_FACE ?? 'ring');
    await browser.execute((id) => { window.location.href = `kavro://localhost/app/focus?eventId=${id}`; }, EVENT.id);
    await h.until('the event on the focus page', async () => (await browser.$(`//button[contains(., "${EVENT.name}")]`).isExisting()) || null, 30_000);
  });

  await step('focus page: a one-minute pomodoro of one round starts from the start panel', async () => {
    const face = process.env.FOCUS_FACE ?? 'ring';
    if (face !== 'ring') {
      // The look of another face: a default run, shown, and nothing more.
      await (await h.button('开始专注')).click();
      await h.until('the run', async () => (await h.button('暂停').isExisting()) || null);
      await sleep(4_000);
      shot(`focus-${face}-running`);
      return;
    }
    await (await browser.$('[title="点击修改时长"]')).click();
    const field = await browser.$('input[aria-label="专注分钟"]');
    await field.waitForExist({ timeout: 5_000 });
    await browser.execute(() => {
      const input = document.querySelector('input[aria-label="专注分钟"]');
      input.select();
    });
    await browser.keys(['1', 'Enter']);
    await h.until('01:00 on the ring', () => browser.execute(() => document.body.innerText.includes('01:00')));
    await (await browser.$('//div[@aria-label="专注轮次"]//button[normalize-space(.)="1"]')).click();
    await (await h.button('开始专注')).click();
    await h.until('the run', async () => (await h.button('暂停').isExisting()) || null);
    await sleep(3_000);
    shot('focus-ring-running');
  });

  if (process.env.FOCUS_FACE && process.env.FOCUS_FACE !== 'ring') throw new Error('look only');
  await step('focus page: the floating window opens and, left flush at the right edge, folds into the tab after 5 s', async () => {
    await (await h.button('打开专注小窗')).click();
    await h.use('focus-float');
    await h.until('the card', async () => (await h.button('结束专注').isExisting()) || null);
    // Two frames drawn: the picture shows the card, not the window's bare background.
    await browser.executeAsync((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(true))));
    shot('focus-float-card');
    const monitor = (await h.invoke('plugin:window|current_monitor')).ok;
    const size = (await h.invoke('plugin:window|outer_size')).ok;
    const area = monitor.workArea;
    const x = area.position.x + area.size.width - size.width - 5;
    await h.invoke('plugin:window|set_position', { value: { x, y: area.position.y + 300 } });
    await sleep(3_000);
    assert.deepEqual((await h.invoke('plugin:window|outer_size')).ok, size, 'still the card 3 s after the move');
    let seenSize = null;
    const docked = await h.until('the tab', async () => {
      const s = (await h.invoke('plugin:window|outer_size')).ok;
      seenSize = s;
      return s.width === 46 && s.height === 108 ? s : null;
    }, 10_000).catch((e) => {
      throw new Error(`${e.message}; window size ${JSON.stringify(seenSize)}`);
    });
    const pos = (await h.invoke('plugin:window|outer_position')).ok;
    assert.equal(pos.x, area.position.x + area.size.width - docked.width);
    await h.until('the tab view', async () => (await browser.$('[aria-label="展开专注小窗"]').isExisting()) || null);
    shot('focus-float-docked');
  });

  await step('focus page: the finished run is recorded in the dialog', async () => {
    await h.use('main');
    // The focus minute ends and the rest begins; the user ends the run there.
    await h.until('the rest after the focus minute', async () => (await h.button('跳过休息').isExisting()) || null, 80_000);
    await (await h.button('停止')).click();
    // A first focus is offered a fruit box: the dialog's footer is then "先存着" / "现在开启" instead of "完成".
    const finish = await h.until('the completion dialog', async () => {
      for (const name of ['完成', '先存着']) {
        const b = await browser.$(`//div[contains(@class, "ant-modal")]//button[normalize-space(.)="${name}"]`);
        if ((await b.isExisting()) && (await b.isDisplayed())) return b;
      }
      return null;
    }, 10_000);
    await browser.executeAsync((done) => {
      const modal = document.querySelector('.ant-modal-wrap') ?? document.body;
      // Only the entry motions: a looping one (the fruit box's idle bounce) never finishes.
      const finite = modal.getAnimations({ subtree: true }).filter((a) => a.effect?.getComputedTiming().iterations !== Infinity);
      Promise.all(finite.map((a) => a.finished.catch(() => undefined))).then(() => done(true));
    });
    shot('focus-complete-dialog');
    await finish.click();
    await h.until('the page back at the start panel', async () => (await h.button('开始专注').isExisting()) || null);
    await h.until('the record in the list', () => browser.execute((n) => document.querySelector('[aria-label="专注记录"]')?.innerText.includes(n), EVENT.name));
  });

  await step('focus page: after the program starts again, the session is in the record list', async () => {
    await session.browser.deleteSession().catch(() => {});
    session.driver.kill('SIGTERM');
    await sleep(1_000);
    session = await startSession(binary);
    browser = session.browser;
    h = helpers(browser);
    await h.use('main');
    await browser.execute(() => { window.location.href = 'kavro://localhost/app/focus'; });
    const list = await h.until('the record list with the session', () =>
      browser.execute((n) => {
        const text = document.querySelector('[aria-label="专注记录"]')?.innerText ?? '';
        return text.includes(n) ? text : null;
      }, EVENT.name), 30_000);
    assert.match(list, /今天/);
    assert.match(list, /1m/);
    shot('focus-records-after-restart');
  });
} finally {
  await session.browser.deleteSession().catch(() => {});
  session.driver.kill('SIGTERM');
  await service.stop();
}
process.exit(steps.finish() ? 1 : 0);
