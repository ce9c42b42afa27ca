// The settings dialog, the password lock and the interface guides in Chromium, end to end against
// a fresh kavro_service serving the build's web app: a new user walks the first guide, opens the
// settings by Ctrl+, and from the rail, changes the theme colour, the background and the rail order
// (kept over reloads), sets up a display mode and switches to it, sets a password, finds the main
// window locked when it opens again, unlocks it from the tray panel, runs into the 30 s lock-out
// (the page clock jumps it) and changes and removes the password. Screens of every tab, the lock
// screen and a guide, light and dark, at the main window's smallest size.
// Usage: node e2e/browser/settings_flow.mjs BUILD_DIR RESULTS_DIR
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { SETTINGS_TAB_COLUMN, SETTINGS_TABS, SettingsPage } from './settings_page.mjs';
import { buildApiBase, emailSignInRecord, finishSuite, guidesSeenEntry, openProfile, startService, stepRunner, tempDir } from './support.mjs';

const [buildDir, results] = process.argv.slice(2);
const shots = join(results, 'screens');
await mkdir(shots, { recursive: true });
const cases = [];
const step = stepRunner(cases);
const report = join(results, 'e2e-browser-settings.xml');
const binary = join(buildDir, 'service/kavro_service');
const webDir = join(buildDir, 'web-dist');
const PASSWORD = 'lock-e2e-1';
const NEW_PASSWORD = 'lock-e2e-2';
const LIST = { id: 'e2e-settings-list', name: '家务' };

async function uploadList(base, token) {
  const t = Date.now();
  const reply = await fetch(new URL('api/task/sync-upload', base), {
    method: 'POST',
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ task_lists: [{ ...LIST, type: 'NORMAL', status: 'active', sort_order: 1, created_at: t, updated_at: t }], task_items: [] }),
  });
  assert.equal(reply.status, 200);
}

async function main() {
  const { base, port } = await buildApiBase(buildDir);
  if (!existsSync(binary) || !existsSync(join(webDir, 'index.html'))) {
    cases.push({ name: 'settings', seconds: 0, skipped: `kavro_service or the web build missing in ${buildDir}` });
    return;
  }
  if (port === null) {
    cases.push({ name: 'settings', seconds: 0, skipped: `the build talks to ${base}, not to a service on this machine` });
    return;
  }
  const service = await startService(binary, { dataDir: await tempDir('kavro-e2e-settings-'), corsOrigin: base.slice(0, -1), port, webDir });
  const { context, page: first } = await openProfile();
  const outside = [];
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(base)) return route.continue();
    outside.push(url);
    return route.abort();
  });
  let page = first;
  await page.setViewportSize({ width: 1080, height: 720 });
  let app = new SettingsPage(page, base);
  const shot = (name) => page.screenshot({ path: join(shots, `chromium-settings-${name}.png`) });
  const scheme = async (dark) => {
    const name = dark ? '切换到深色模式' : '切换到浅色模式';
    await page.getByRole('button', { name }).click();
    await page.waitForFunction((d) => document.body.dataset.colorScheme === (d ? 'dark' : 'light'), dark);
  };
  /** A new tab on a path of the app, the way a window of the program opens. */
  const openTab = async (path, { clock = false } = {}) => {
    const tab = await context.newPage();
    await tab.setViewportSize(path.includes('window=tray') ? { width: 340, height: 580 } : { width: 1080, height: 720 });
    if (clock) await tab.clock.install();
    await tab.goto(new URL(path, base).href);
    return tab;
  };

  try {
    const record = await emailSignInRecord(base, 'settings-user@kavro.test');
    await uploadList(base, record.token);

    await step('a new user is greeted by the global guide and walks it to the end', async () => {
      await app.goto('/app/today');
      await app.storeSignIn(record, { newUser: true });
      await app.guideCard().waitFor();
      assert.deepEqual(await app.guideShown(), { guide: 'global', title: '从这里切换页面' });
      assert.equal(await page.locator('.interface-guide-overlay .ant-tour-indicators').textContent(), '1 / 4');
      await shot('guide-light');
      // Ctrl+, belongs to the guide while it shows.
      await page.keyboard.press('Control+,');
      assert.equal(await app.dialog().count(), 0);
      for (const title of ['快速找到你的内容', '选择当前显示的内容', '同步与设置在这里']) {
        await app.guideButton('下一步').click();
        await page.waitForFunction((t) => document.querySelector('.interface-guide-overlay [data-interface-guide] span:last-child')?.textContent === t, title);
      }
      await app.guideButton('知道了').click();
      await app.guideCard().waitFor({ state: 'detached' });
      const [key, seen] = guidesSeenEntry(record.user);
      assert.deepEqual(JSON.parse(await page.evaluate((k) => localStorage.getItem(k), key)), { global: 'completed' });
      // From here on the user has been through every guide, so none covers the steps below.
      await page.evaluate(([k, v]) => localStorage.setItem(k, v), [key, seen]);
      await page.reload();
      await page.locator('[data-app-shell]').waitFor();
    });

    await step('settings open with Ctrl+, and from the rail, on the tab last shown; a screen of every tab', async () => {
      await app.openWithShortcut();
      assert.equal(await app.panel(), 'account');
      assert.deepEqual(await app.dialog().getByRole('tab').allTextContents(), SETTINGS_TAB_COLUMN);
      assert.equal(await app.dialog().getByRole('tab', { name: '最近删除' }).isDisabled(), true);
      for (const [id, label] of SETTINGS_TABS) {
        await app.tab(label);
        assert.equal(await app.panel(), id);
        await app.still();
        await shot(`tab-${id}-light`);
      }
      await app.close();
      await app.openFromRail();
      assert.equal(await app.panel(), 'about');
      await app.close();
    });

    await step('the theme colour and a background are kept over a reload; a PDF is refused', async () => {
      await app.openWithShortcut();
      await app.tab('主题皮肤');
      await page.getByRole('button', { name: '翠绿', exact: true }).click();
      assert.equal((await app.look()).primary, '#00c853');
      await page.locator('[data-background="seacoast"]').click();
      assert.equal((await app.look()).background, 'seacoast');
      const slider = page.getByRole('slider');
      await slider.focus();
      await page.keyboard.press('ArrowRight');
      await app.dialog().getByText('34%', { exact: true }).waitFor();

      // Without a picture of its own, "自定义图片" asks for one first.
      const pick = async (file) => {
        const chooser = page.waitForEvent('filechooser');
        await page.locator('[data-background="custom"]').click();
        await (await chooser).setFiles(file);
      };
      await pick({ name: 'plan.pdf', mimeType: 'application/pdf', buffer: Buffer.from('%PDF-1.4') });
      assert.equal(await page.getByRole('alert').textContent(), '请选择图片文件');
      assert.equal((await app.look()).background, 'seacoast');
      await pick(join(webDir, 'app-icon.png'));
      await page.waitForFunction(() => document.body.dataset.windowBg === 'custom');
      assert.ok((await app.look()).image.startsWith('url("data:image/jpeg;base64,'));
      await app.still();
      await shot('appearance-custom-light');

      await page.reload();
      await page.locator('[data-app-shell]').waitFor();
      assert.deepEqual({ ...(await app.look()), image: (await app.look()).image.slice(0, 5) }, {
        primary: '#00c853', background: 'custom', theme: 'EMERALD_GREEN', image: 'url("',
      });
      // A theme colour goes back to the plain background.
      await app.openWithShortcut();
      await page.getByRole('button', { name: '默认', exact: true }).click();
      assert.deepEqual(await app.look(), { primary: '#3376f3', background: 'gradient', theme: 'DEFAULT', image: '' });
      await app.close();
    });

    await step('a rail entry dragged above the first leads the rail, also after a reload', async () => {
      await app.openWithShortcut();
      await app.tab('侧边栏导航');
      const before = await app.railEntries();
      await app.dragRail('专注', 2);
      assert.deepEqual(await app.railEntries(), before);
      await app.dragRail('专注', -200);
      assert.deepEqual((await app.railEntries()).slice(0, 3), ['focus', 'today', 'tasks']);
      assert.equal(await app.announcement(), '导航顺序已更新');
      await app.close();
      assert.deepEqual((await app.railIds()).slice(0, 3), ['focus', 'today', 'tasks']);
      await page.keyboard.press('Control+1');
      await app.waitForPath('/app/focus');
      await page.reload();
      await page.locator('[data-app-shell]').waitFor();
      assert.deepEqual((await app.railIds()).slice(0, 3), ['focus', 'today', 'tasks']);
    });

    await step('a display mode set up in its dialog is switched to and shows only its list', async () => {
      await app.modeMenu('生活模式');
      const setUp = page.getByRole('dialog', { name: '设置生活模式显示内容' });
      await setUp.getByRole('checkbox', { name: `${LIST.name}在生活模式显示` }).check();
      await setUp.getByRole('button', { name: '保存并切换' }).click();
      await setUp.waitFor({ state: 'detached' });
      assert.equal(await app.switcher().getAttribute('title'), '显示模式：生活模式');
      assert.ok(!(await app.railIds()).includes('jar'));
      await page.keyboard.press('Control+3');
      await app.waitForPath('/app/tasks');
      await page.locator(`[data-list-id="${LIST.id}"]`).waitFor();
      // The settings tab shows the same choices and edits them.
      await app.openWithShortcut();
      await app.tab('显示模式');
      assert.equal(await page.getByRole('checkbox', { name: `${LIST.name}在生活模式显示` }).isChecked(), true);
      await page.getByRole('checkbox', { name: '罐罐在生活模式显示' }).check();
      await app.dialog().getByRole('button', { name: '保存', exact: true }).click();
      assert.equal(await app.toast(), '显示范围已保存');
      await app.close();
      assert.ok((await app.railIds()).includes('jar'));
      await app.modeMenu('标准模式');
    });

    await step('every settings tab and a replayed guide in the dark scheme', async () => {
      await scheme(true);
      await app.openWithShortcut();
      for (const [id, label] of SETTINGS_TABS) {
        await app.tab(label);
        await app.still();
        await shot(`tab-${id}-dark`);
      }
      await app.tab('界面引导');
      await page.getByRole('button', { name: '重新查看全局入口引导' }).click();
      await app.dialog().waitFor({ state: 'detached' });
      await app.guideCard().waitFor();
      assert.deepEqual(await app.guideShown(), { guide: 'global', title: '从这里切换页面' });
      await shot('guide-dark');
      await page.keyboard.press('Escape');
      await app.guideCard().waitFor({ state: 'detached' });
      await scheme(false);
    });

    let tray = null;
    await step('a password set from the display-mode menu locks the main window when it opens again', async () => {
      await app.modeMenu('开启密码锁');
      await app.lockSettings().waitFor();
      await app.fillLockField('设置密码（至少 6 位）', PASSWORD);
      await app.fillLockField('确认密码', 'something-else');
      await page.getByRole('button', { name: '开启密码锁' }).click();
      await page.getByText('两次输入的密码不一致').waitFor();
      await app.fillLockField('确认密码', PASSWORD);
      await page.getByRole('button', { name: '开启密码锁' }).click();
      await app.lockSettings().waitFor({ state: 'detached', timeout: 20_000 });
      await app.switcher().click();
      assert.deepEqual((await page.getByRole('menuitem').allTextContents()).slice(-2), ['密码锁设置', '立即锁定']);
      await page.keyboard.press('Escape');

      // Closing the window and opening it again: every start with a password locks.
      await page.close();
      page = await openTab('/app/today');
      app = new SettingsPage(page, base);
      await app.lockScreen().waitFor();
      assert.equal(await page.evaluate(() => document.body.dataset.passwordLocked), 'true');
      assert.equal(await page.locator('#app').getAttribute('inert'), '');
      await shot('lock-light');
      const setScheme = (value) =>
        page.evaluate((v) => {
          const prefs = JSON.parse(localStorage.getItem('ziruvivuvu_ui_prefs') || '{}');
          localStorage.setItem('ziruvivuvu_ui_prefs', JSON.stringify({ ...prefs, colorScheme: v }));
        }, value);
      await setScheme('dark');
      await page.reload();
      await app.lockScreen().waitFor();
      await shot('lock-dark');
      await setScheme('light');
      await page.reload();
      await app.lockScreen().waitFor();
    });

    await step('the tray panel shows the lock too, and unlocking it there unlocks the main window', async () => {
      tray = await openTab('/index.html?window=tray', { clock: true });
      const panel = new SettingsPage(tray, base);
      await panel.lockScreen().waitFor();
      await tray.screenshot({ path: join(shots, 'chromium-settings-lock-tray.png') });
      await panel.unlock(PASSWORD);
      await panel.lockScreen().waitFor({ state: 'detached', timeout: 20_000 });
      await app.lockScreen().waitFor({ state: 'detached' });
      await page.locator('[data-app-shell]').waitFor();
      assert.equal(await page.evaluate(() => document.body.dataset.passwordLocked ?? null), null);
      // "立即锁定" in the main window locks the tray panel.
      await app.modeMenu('立即锁定');
      await app.lockScreen().waitFor();
      await panel.lockScreen().waitFor();
    });

    await step('five wrong passwords start a 30 s lock-out; after it the right one opens both windows', async () => {
      const panel = new SettingsPage(tray, base);
      const counted = (n) =>
        tray.waitForFunction((count) => JSON.parse(localStorage.getItem('ziruvivuvu_password_lock_attempts') || '{}').failures === count, n, { timeout: 20_000 });
      for (let i = 1; i <= 4; i += 1) {
        await panel.unlock(`wrong-${i}-pw`);
        await counted(i);
        await tray.getByText('密码不正确，请重试').waitFor();
      }
      await panel.unlock('wrong-5-pw');
      await tray.getByText('输入错误次数过多，请 30 秒后重试').waitFor({ timeout: 20_000 });
      await tray.getByLabel('解锁密码').fill(PASSWORD);
      assert.equal(await tray.getByRole('button', { name: '解锁', exact: true }).isDisabled(), true);
      await tray.screenshot({ path: join(shots, 'chromium-settings-lock-lockout.png') });
      await tray.clock.fastForward(29_000);
      await tray.getByText(/^输入错误次数过多，请 [12] 秒后重试$/).waitFor();
      await tray.clock.fastForward(1_500);
      await tray.getByText(/输入错误次数过多/).waitFor({ state: 'detached' });
      await tray.getByRole('button', { name: '解锁', exact: true }).click();
      await panel.lockScreen().waitFor({ state: 'detached', timeout: 20_000 });
      await app.lockScreen().waitFor({ state: 'detached' });
    });

    await step('the password is changed, then removed', async () => {
      await app.modeMenu('密码锁设置');
      await page.getByRole('button', { name: '修改密码' }).click();
      await app.fillLockField('当前密码', 'not-the-password');
      await app.fillLockField('新密码（至少 6 位）', NEW_PASSWORD);
      await app.fillLockField('确认新密码', NEW_PASSWORD);
      await page.getByRole('button', { name: '确认修改' }).click();
      await page.getByText('当前密码不正确').waitFor({ timeout: 20_000 });
      await app.fillLockField('当前密码', PASSWORD);
      await page.getByRole('button', { name: '确认修改' }).click();
      await app.lockSettings().waitFor({ state: 'detached', timeout: 20_000 });

      await app.modeMenu('立即锁定');
      await app.unlock(PASSWORD);
      await page.getByText('密码不正确，请重试').waitFor({ timeout: 20_000 });
      await app.unlock(NEW_PASSWORD);
      await app.lockScreen().waitFor({ state: 'detached', timeout: 20_000 });

      await app.modeMenu('密码锁设置');
      await page.getByRole('button', { name: '关闭密码锁' }).click();
      await page.getByText('关闭后将不再需要密码解锁，已设置的密码会被清除。').waitFor();
      await app.fillLockField('当前密码', NEW_PASSWORD);
      await page.getByRole('button', { name: '确认关闭' }).click();
      await app.lockSettings().waitFor({ state: 'detached', timeout: 20_000 });
      await app.switcher().click();
      assert.equal((await page.getByRole('menuitem').allTextContents()).at(-1), '开启密码锁');
      await page.keyboard.press('Escape');
      await page.reload();
      await page.locator('[data-app-shell]').waitFor();
      assert.equal(await app.lockScreen().count(), 0);
    });

    await step('four quick clicks on the title open the developer panel; Escape goes back, then closes', async () => {
      await app.openWithShortcut();
      await app.tab('关于我们');
      const title = page.getByRole('button', { name: '卡沃zu' });
      // Four clicks within a second of each other, at the title's place.
      const box = await title.boundingBox();
      for (let i = 0; i < 4; i += 1) await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      await page.getByRole('heading', { name: '调试' }).waitFor();
      await page.getByRole('spinbutton', { name: '数量' }).fill('0');
      await page.getByRole('button', { name: '创建盲盒' }).click();
      await page.getByText('请填写 1–50 个盲盒，专注时长 1–300 分钟。').waitFor();
      await page.getByRole('spinbutton', { name: '数量' }).fill('3');
      await page.getByRole('button', { name: '创建盲盒' }).click();
      await page.getByText('已创建 3 个未开启盲盒，回到专注页的星穹宝库即可打开。').waitFor();
      await page.getByText('未开启 3 个，其中调试 3 个').waitFor();
      await app.still();
      await shot('tab-debug-light');
      await page.getByRole('button', { name: '清除调试盲盒' }).click();
      await page.getByText('已清除 3 个未开启的调试盲盒。').waitFor();
      await page.keyboard.press('Escape');
      assert.equal(await app.panel(), 'about');
      await app.close();
      assert.deepEqual(outside, []);
    });
  } finally {
    await context.close();
    await service.stop();
  }
}

await finishSuite(main, { cases, report, suite: 'e2e-browser-settings', setUp: 'settings' });
