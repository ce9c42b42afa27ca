// The signed-in main window in Chromium, end to end against a fresh kavro_service that also
// serves the build's web app (the build's own service address, so no request leaves the
// page's origin): sign in, every rail entry by mouse and by Ctrl+1..9, display modes, the
// colour scheme, a reload on a deep path and the sign-out from the account menu.
// Usage: node e2e/browser/main_frame.mjs BUILD_DIR RESULTS_DIR
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { MainFramePage, RAIL, AUTH_KEY } from './main_frame_page.mjs';
import { buildApiBase, emailSignInRecord, finishSuite, openProfile, startService, stepRunner, tempDir } from './support.mjs';

const [buildDir, results] = process.argv.slice(2);
const shots = join(results, 'screens');
await mkdir(shots, { recursive: true });
const cases = [];
const step = stepRunner(cases);
const report = join(results, 'e2e-browser-frame.xml');
const binary = join(buildDir, 'service/kavro_service');
const webDir = join(buildDir, 'web-dist');

async function main() {
  const { base, port } = await buildApiBase(buildDir);
  if (!existsSync(binary) || !existsSync(join(webDir, 'index.html'))) {
    cases.push({ name: 'main frame', seconds: 0, skipped: `kavro_service or the web build missing in ${buildDir}` });
    return;
  }
  if (port === null) {
    cases.push({ name: 'main frame', seconds: 0, skipped: `the build talks to ${base}, not to a service on this machine` });
    return;
  }
  // The service serves the web app itself: unknown page paths get index.html.
  const service = await startService(binary, { dataDir: await tempDir('kavro-e2e-frame-'), corsOrigin: base.slice(0, -1), port, webDir });
  const { context, page } = await openProfile();
  const outside = [];
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(base)) return route.continue();
    outside.push(url);
    return route.abort();
  });
  await page.setViewportSize({ width: 1280, height: 820 });
  const app = new MainFramePage(page, base);
  const expectShown = async (expected) => assert.deepEqual(await app.waitForShown(expected), expected);
  try {
    await step('signed out, every path shows the login page', async () => {
      await app.goto('/app/records');
      await app.waitForPath('/login');
      assert.ok(await page.locator('[data-login-view]').isVisible());
    });

    await step('a new user signs in and lands on the today page', async () => {
      await app.storeSignIn(await emailSignInRecord(base, 'frame-user@kavro.test'));
      await expectShown({ path: '/app/today', active: 'today', empty: false });
      assert.deepEqual(await app.railIds(), RAIL.map(([id]) => id));
      assert.equal(await page.getByRole('button', { name: '账号菜单' }).textContent(), 'F卡沃zu用户');
    });

    await step('every rail entry by mouse', async () => {
      for (const [id, label, path] of [...RAIL].reverse()) {
        await app.railButton(label).click();
        await expectShown({ path, active: id, empty: false });
      }
    });

    await step('every rail entry by Ctrl+1 to Ctrl+8; Ctrl+9 and Ctrl+Shift+1 do nothing', async () => {
      for (const [index, [id, , path]] of RAIL.entries()) {
        await page.keyboard.press(`Control+${index + 1}`);
        await expectShown({ path, active: id, empty: false });
      }
      await page.keyboard.press('Control+9');
      await page.keyboard.press('Control+Shift+1');
      assert.equal(app.path(), '/app/records');
      await page.keyboard.press('Control+,');
      await page.getByRole('dialog', { name: '设置' }).waitFor();
      await page.keyboard.press('Escape');
      await page.getByRole('dialog', { name: '设置' }).waitFor({ state: 'detached' });
    });

    await step('display modes: an unset mode asks for its set-up; a set one hides the jar and empties the tasks page', async () => {
      await app.switcher().click();
      await page.getByRole('menu').waitFor();
      assert.deepEqual(await page.getByRole('menuitem').allTextContents(), ['标准模式', '工作模式', '生活模式', '管理显示内容', '密码锁设置', '开启密码锁']);
      // The menu's opening animation ends before the screen is taken.
      await page.locator('.ant-dropdown').evaluate((el) => Promise.all(el.getAnimations({ subtree: true }).map((a) => a.finished)));
      await page.screenshot({ path: join(shots, 'chromium-frame-mode-menu.png') });
      await page.keyboard.press('Escape');
      await page.getByRole('menu').waitFor({ state: 'hidden' });
      await app.chooseMode('工作模式');
      // A mode never set up asks for its contents first; saving switches to it.
      const setUp = page.getByRole('dialog', { name: '设置工作模式显示内容' });
      await setUp.getByRole('button', { name: '取消' }).click();
      await setUp.waitFor({ state: 'detached' });
      assert.equal(await app.switcher().getAttribute('title'), '显示模式：标准模式');
      await app.chooseMode('工作模式');
      await setUp.getByRole('button', { name: '保存并切换' }).click();
      await setUp.waitFor({ state: 'detached' });
      assert.equal(await app.switcher().getAttribute('title'), '显示模式：工作模式');
      assert.deepEqual(await app.railIds(), RAIL.map(([id]) => id).filter((id) => id !== 'jar'));
      await page.keyboard.press('Control+2');
      await expectShown({ path: '/app/tasks', active: 'tasks', empty: true });
      assert.ok(await page.getByText('暂无可显示的内容').isVisible());
      await app.goto('/app/jar');
      await expectShown({ path: '/app/jar', active: null, empty: true });
      await app.chooseMode('标准模式');
      await expectShown({ path: '/app/jar', active: 'jar', empty: false });
    });

    await step('the colour scheme switches both ways (screenshots of the frame light and dark)', async () => {
      await app.railButton('今天').click();
      await app.waitForPath('/app/today');
      await page.screenshot({ path: join(shots, 'chromium-frame-light.png') });
      await page.getByRole('button', { name: '切换到深色模式' }).click();
      await page.getByRole('button', { name: '切换到浅色模式' }).waitFor();
      assert.equal(await page.evaluate(() => document.body.dataset.colorScheme), 'dark');
      await page.screenshot({ path: join(shots, 'chromium-frame-dark.png') });
      await page.getByRole('button', { name: '切换到浅色模式' }).click();
      assert.equal(await page.evaluate(() => document.body.dataset.colorScheme), 'light');
    });

    await step('the immersive mark of the focus page hides the chrome and gives the page the window', async () => {
      const look = () =>
        page.evaluate(() => {
          const box = document.querySelector('[data-app-shell] > main').getBoundingClientRect();
          const shown = (sel) => getComputedStyle(document.querySelector(sel)).display !== 'none';
          return { bar: shown('[data-app-shell] > header'), rail: shown('nav[data-guide="navigation"]'), x: box.x, y: box.y, width: box.width };
        });
      assert.deepEqual(await look(), { bar: true, rail: true, x: 72, y: 56, width: 1280 - 72 - 8 });
      await page.evaluate(() => document.body.setAttribute('data-focus-immersive', '1'));
      assert.deepEqual(await look(), { bar: false, rail: false, x: 0, y: 0, width: 1280 });
      await page.evaluate(() => document.body.removeAttribute('data-focus-immersive'));
    });

    await step('a reload on a deep path stays there', async () => {
      await app.goto('/app/stats/focus');
      await expectShown({ path: '/app/stats/focus', active: 'stats', empty: false });
      await page.reload();
      await page.locator('.app-root:not([inert]) [data-app-shell]').waitFor();
      await expectShown({ path: '/app/stats/focus', active: 'stats', empty: false });
      await app.goto('/app/no/such/page');
      await app.waitForPath('/app/today');
    });

    await step('the frame drawn into the page shows the stored look before the main view loads, then hydrates without a mismatch', async () => {
      const order = ['records', 'group', 'jar', 'view', 'stats', 'focus', 'tasks', 'today'];
      const before = await page.evaluate(() => localStorage.getItem('ziruvivuvu_ui_prefs'));
      await page.evaluate((ids) => {
        const prefs = JSON.parse(localStorage.getItem('ziruvivuvu_ui_prefs') ?? '{}');
        const sidebarNavigation = ids.map((id) => ({ id, enabled: id !== 'stats' }));
        localStorage.setItem('ziruvivuvu_ui_prefs', JSON.stringify({ ...prefs, colorScheme: 'dark', themeColor: 'CAMELLIA', sidebarNavigation }));
      }, order);
      const errors = [];
      const onConsole = (message) => message.type() === 'error' && errors.push(message.text());
      page.on('console', onConsole);
      page.on('pageerror', (error) => errors.push(String(error)));
      // The main view's chunk is held back: what shows is only the frame the page drew itself.
      let release = () => undefined;
      const held = new Promise((resolve) => (release = resolve));
      await page.route('**/assets/MainApp-*.js', async (route) => {
        await held;
        await route.continue();
      });
      try {
        await page.goto(new URL('/app/tasks', base).href, { waitUntil: 'commit' });
        await page.locator('#app[data-frame-shell] .app-root[inert] [data-nav-id]').first().waitFor();
        const drawn = () => page.evaluate(() => ({
          rail: [...document.querySelectorAll('[data-nav-id]')].map((b) => b.getAttribute('data-nav-id')),
          active: document.querySelector('[aria-current="page"]')?.getAttribute('data-nav-id'),
          scheme: document.querySelector('[data-scheme]')?.getAttribute('data-scheme'),
          body: [document.body.dataset.colorScheme, document.body.dataset.themeColor],
          inert: Boolean(document.querySelector('.app-root[inert]')),
        }));
        const expected = { rail: order.filter((id) => id !== 'stats'), active: 'tasks', scheme: 'dark', body: ['dark', 'CAMELLIA'] };
        assert.deepEqual(await drawn(), { ...expected, inert: true });
        await page.screenshot({ path: join(shots, 'chromium-frame-drawn-dark.png') });
        release();
        await page.locator('.app-root:not([inert]) [data-nav-id]').first().waitFor();
        assert.deepEqual(await drawn(), { ...expected, inert: false });
        assert.deepEqual(errors, []);
      } finally {
        release();
        await page.unroute('**/assets/MainApp-*.js');
        page.off('console', onConsole);
        await page.evaluate((prefs) => (prefs === null ? localStorage.removeItem('ziruvivuvu_ui_prefs') : localStorage.setItem('ziruvivuvu_ui_prefs', prefs)), before);
      }
    });

    await step('sign-out from the account menu ends on the login page and forgets the sign-in', async () => {
      await app.signOut();
      assert.equal(await page.evaluate((key) => localStorage.getItem(key), AUTH_KEY), null);
      await app.goto('/app/today');
      await app.waitForPath('/login');
      assert.deepEqual(outside, []);
    });
  } finally {
    await context.close();
    await service.stop();
  }
}

await finishSuite(main, { cases, report, suite: 'e2e-browser-frame', setUp: 'main frame' });
