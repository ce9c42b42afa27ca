// The settings dialog, the password lock and the interface guides in Chromium, end to end against
// a fresh kavro_service serving the build's web app: a new user walks the first guide, opens the
// settings by Ctrl+, and from the rail, changes the theme colour, the background and the rail order
// (kept over reloads), sets up a display mode and switches to it, sets a password, finds the main
// window locked when it opens again, unlocks it from the tray panel, runs into the 30 s lock-out
// (the page clock jumps it) and changes and removes the password. Screens of every tab, the lock
// screen, a guide and the search panel, light and dark, at the main window's smallest size.
// Usage: node e2e/browser/settings_flow.mjs BUILD_DIR RESULTS_DIR
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { SETTINGS_TAB_COLUMN, SETTINGS_TABS } from './settings_page.mjs';
import { ShellToolsPage } from './shell_tools_page.mjs';
import {
  buildApiBase, emailSignInRecord, finishSuite, guidesSeenEntry, openProfile, serviceCall, startService, stepRunner, tempDir, until,
} from './support.mjs';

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

const HOUR = 3_600_000;
const DAY = 24 * HOUR;

async function upload(base, token, domain, body) {
  const reply = await fetch(new URL(`api/${domain}/sync-upload`, base), {
    method: 'POST',
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  assert.equal(reply.status, 200);
}

/** The list, a todo, an event with a record and a countdown on it; a trip list deleted with its two todos, and an old list deleted alone. */
async function uploadList(base, token) {
  // Yesterday's hours, taken from today's midnight: an hour before now is yesterday early in the morning.
  const midnight = new Date().setHours(0, 0, 0, 0);
  const t = Date.now();
  const gone = midnight - DAY + 20 * HOUR;
  const row = (id, fields) => ({ id, created_at: midnight - DAY + 6 * HOUR, updated_at: t, ...fields });
  await upload(base, token, 'task', {
    task_lists: [
      row(LIST.id, { ...LIST, type: 'NORMAL', status: 'active', sort_order: 1 }),
      row('e2e-trip', { name: '旅行', type: 'TODO', status: 'deleted', sort_order: 2, updated_at: gone }),
      row('e2e-old', { name: '旧清单', type: 'NORMAL', status: 'deleted', sort_order: 3, updated_at: gone - HOUR }),
    ],
    task_items: [],
  });
  await upload(base, token, 'todo', {
    todos: [
      row('e2e-milk', { name: '买牛奶', task_list_id: LIST.id, status: 'active', sort_order: 1 }),
      row('e2e-flight', { name: '订机票', task_list_id: 'e2e-trip', status: 'deleted', sort_order: 1, updated_at: gone }),
      row('e2e-hotel', { name: '订酒店', task_list_id: 'e2e-trip', status: 'deleted', sort_order: 2, updated_at: gone }),
    ],
    todo_groups: [],
    todo_execution_records: [],
  });
  await upload(base, token, 'event', {
    event_items: [row('e2e-run', { name: '晨跑', task_list_id: LIST.id, status: 'normal', icon: 'emoji:🏃' })],
    event_records: [row('e2e-run-1', { event_id: 'e2e-run', start_timestamp: midnight - DAY + 7 * HOUR, property_values: '{"距离":"5公里"}', status: 'active' })],
  });
  await upload(base, token, 'countdown', {
    countdowns: [row('e2e-exam', { title: '期末考试', task_list_id: LIST.id, target_at: t + 30 * DAY, status: 'active' })],
  });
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
  let app = new ShellToolsPage(page, base);
  const shot = (name) => page.screenshot({ path: join(shots, `chromium-settings-${name}.png`) });
  const scheme = async (dark) => {
    const name = dark ? '切换到深色模式' : '切换到浅色模式';
    await page.getByRole('button', { name }).click();
    await page.waitForFunction((d) => document.body.dataset.colorScheme === (d ? 'dark' : 'light'), dark, { polling: 100 });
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
        await page.waitForFunction((t) => document.querySelector('.interface-guide-overlay [data-interface-guide] span:last-child')?.textContent === t, title, { polling: 100 });
      }
      await app.guideButton('知道了').click();
      await app.guideCard().waitFor({ state: 'detached' });
      const [key, seen] = guidesSeenEntry(record.user);
      assert.deepEqual(JSON.parse(await page.evaluate((k) => localStorage.getItem(k), key)), { global: 'completed' });
      // From here on the user has been through every guide, so none covers the steps below.
      await page.evaluate(([k, v]) => localStorage.setItem(k, v), [key, seen]);
      await page.reload();
      await page.locator('.app-root:not([inert]) [data-app-shell]').waitFor();
    });

    await step('settings open with Ctrl+, and from the rail, on the tab last shown; a screen of every tab', async () => {
      await app.openWithShortcut();
      assert.equal(await app.panel(), 'account');
      assert.deepEqual(await app.dialog().getByRole('tab').allTextContents(), SETTINGS_TAB_COLUMN);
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

    await step('Ctrl+K finds a todo, an event record and a countdown; Enter opens each on its page', async () => {
      const cases = [
        ['买牛奶', 'todo-e2e-milk', '/app/tasks'],
        ['5公里', 'event-record-e2e-run-1', '/app/view'],
        ['期末', 'countdown-e2e-exam', '/app/tasks'],
      ];
      for (const [query, key, path] of cases) {
        const keys = await app.search(query);
        assert.equal(keys[0], key, `${query}: ${keys}`);
        if (query === '5公里') await shot('search-light');
        await page.keyboard.press('Enter');
        await app.searchPanel().waitFor({ state: 'detached' });
        await page.waitForFunction((p) => location.pathname === p, path, { polling: 100 });
        // Opened means drawn, not only addressed.
        await page.locator(`[data-page="${path.split('/')[2]}"] > *`).first().waitFor();
      }
      // The countdown's list is the one selected on the tasks page.
      await page.getByText('期末考试').first().waitFor();
      // Escape closes the panel and leaves the field.
      // No row ever comes for this one; the index is built by now, so the empty message is the answer.
      await page.keyboard.press('Control+k');
      await app.searchPanel().waitFor();
      await app.searchField().fill('没有这个');
      await app.searchPanel().getByText('没有找到相关内容').waitFor();
      await page.keyboard.press('Escape');
      await app.searchPanel().waitFor({ state: 'detached' });
      assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label') ?? null), null);
    });

    await step('a list deleted with its todos is in 最近删除, comes back with them, and 清空最近删除 removes the rest for good', async () => {
      await app.openWithShortcut();
      await app.tab('最近删除');
      await app.trashItem('list-e2e-trip').getByText('2个待办').waitFor();
      assert.equal(await app.trashItem('todo-e2e-flight').getByText('旅行').count(), 1);
      await app.still();
      await shot('trash-items-light');
      // A todo of a deleted list brings the list back with it.
      await app.trashItem('todo-e2e-flight').getByRole('button', { name: '恢复订机票' }).click();
      assert.equal(await app.answer('恢复待办', '确定'), '该待办所属的清单「旅行」已被删除。恢复此待办将同时恢复该清单。');
      await app.trashItem('list-e2e-trip').waitFor({ state: 'detached' });
      await app.trashItem('todo-e2e-hotel').getByRole('button', { name: '恢复订酒店' }).click();
      assert.equal(await app.answer('恢复项目', '恢复'), '确定要恢复待办「订酒店」吗？');
      await app.trashItem('todo-e2e-hotel').waitFor({ state: 'detached' });
      await app.dialog().getByRole('button', { name: '清空', exact: true }).click();
      await app.answer('清空最近删除', '清空');
      await app.dialog().getByText('暂无已删除项目').waitFor();
      await app.close();
      // The service holds the list again with both todos, and the old list for good.
      const record = JSON.parse(await page.evaluate(() => localStorage.getItem('ziruvivuvu.desktop.auth')));
      const download = async (domain) => {
        const r = await fetch(new URL(`api/${domain}/sync-download`, base), { headers: { Authorization: `Bearer ${record.token}` } });
        return (await r.json()).data;
      };
      await until('the restored rows reach the service', async () => {
        const lists = Object.fromEntries((await download('task')).task_lists.map((l) => [l.id, l.status]));
        const todos = Object.fromEntries((await download('todo')).todos.map((l) => [l.id, l.status]));
        return lists['e2e-trip'] === 'active' && lists['e2e-old'] === 'permanently_deleted' &&
          todos['e2e-flight'] === 'active' && todos['e2e-hotel'] === 'active';
      });
    });

    await step('feedback is sent, answered and followed up; an announcement pops up once', async () => {
      const { token, user } = JSON.parse(await page.evaluate(() => localStorage.getItem('ziruvivuvu.desktop.auth')));
      assert.ok(token && user);
      await serviceCall(base, '__test/announcements', { title: '版本更新', content: '新增全局搜索与消息中心。\n<b>不是粗体</b>', popup: true });
      await page.reload();
      const popup = page.getByRole('dialog', { name: '公告' });
      await popup.getByText('<b>不是粗体</b>', { exact: false }).waitFor();
      await app.still();
      await shot('announcement-light');
      await popup.getByRole('button', { name: '知道了' }).click();
      await popup.waitFor({ state: 'detached' });
      await page.getByRole('button', { name: '消息', exact: true }).waitFor();

      await app.openCentre();
      await app.centre().getByRole('button', { name: '意见反馈' }).click();
      const text = page.getByRole('textbox', { name: '反馈内容' });
      await text.fill('同步按钮有时没反应');
      // The browser route keeps the text and the picture when it cannot upload it.
      const chooser = page.waitForEvent('filechooser');
      await page.getByRole('button', { name: '添加图片' }).click();
      await (await chooser).setFiles(join(webDir, 'app-icon.png'));
      await page.getByRole('button', { name: '移除图片' }).waitFor();
      await page.getByRole('button', { name: '提交', exact: true }).click();
      await app.centre().getByText('浏览器版暂不支持上传文件').waitFor();
      assert.equal(await text.inputValue(), '同步按钮有时没反应');
      await page.getByRole('button', { name: '移除图片' }).click();
      await page.getByRole('textbox', { name: '联系方式' }).fill('qq 10001');
      await page.getByRole('button', { name: '提交', exact: true }).click();
      await app.centre().getByText('等待回复').waitFor();
      assert.equal(await app.centreView(), 'feedbacks');
      await app.closeCentre();

      await serviceCall(base, '__test/feedback/reply', { email: 'settings-user@kavro.test', content: '已收到，下个版本修复。' });
      await page.evaluate(() => window.dispatchEvent(new Event('focus')));
      await page.getByRole('button', { name: '消息，1 条未读' }).waitFor();
      await app.openCentre();
      await app.centre().getByText('反馈有新回复').click();
      assert.equal(await app.centreView(), 'thread');
      await app.centre().getByText('已收到，下个版本修复。').waitFor();
      await page.getByRole('textbox', { name: '继续追问' }).fill('好的，谢谢');
      await page.getByRole('button', { name: '发送', exact: true }).click();
      await app.centre().getByText('请等待回复后再继续追问').waitFor();
      await app.still();
      await shot('feedback-thread-light');
      await app.centre().getByRole('button', { name: '返回' }).click();
      await app.centre().getByRole('button', { name: '我的反馈', exact: true }).click();
      await app.centre().getByText('我：好的，谢谢').waitFor();
      await app.closeCentre();
      await page.getByRole('button', { name: '消息', exact: true }).waitFor();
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
      await page.waitForFunction(() => document.body.dataset.windowBg === 'custom', undefined, { polling: 100 });
      assert.ok((await app.look()).image.startsWith('url("data:image/jpeg;base64,'));
      await app.still();
      await shot('appearance-custom-light');

      await page.reload();
      await page.locator('.app-root:not([inert]) [data-app-shell]').waitFor();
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
      await page.locator('.app-root:not([inert]) [data-app-shell]').waitFor();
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

    await step('every settings tab, a replayed guide and the search panel in the dark scheme', async () => {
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
      await app.search('5公里');
      await shot('search-dark');
      await page.keyboard.press('Escape');
      await app.searchPanel().waitFor({ state: 'detached' });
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
      app = new ShellToolsPage(page, base);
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
      const panel = new ShellToolsPage(tray, base);
      await panel.lockScreen().waitFor();
      await tray.screenshot({ path: join(shots, 'chromium-settings-lock-tray.png') });
      await panel.unlock(PASSWORD);
      await panel.lockScreen().waitFor({ state: 'detached', timeout: 20_000 });
      await app.lockScreen().waitFor({ state: 'detached' });
      await page.locator('.app-root:not([inert]) [data-app-shell]').waitFor();
      assert.equal(await page.evaluate(() => document.body.dataset.passwordLocked ?? null), null);
      // "立即锁定" in the main window locks the tray panel.
      await app.modeMenu('立即锁定');
      await app.lockScreen().waitFor();
      await panel.lockScreen().waitFor();
    });

    await step('five wrong passwords start a 30 s lock-out; after it the right one opens both windows', async () => {
      const panel = new ShellToolsPage(tray, base);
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
      await page.locator('.app-root:not([inert]) [data-app-shell]').waitFor();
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
