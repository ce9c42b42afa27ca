// Browser route, end to end: the built screens as a user finds them, in the real app that the
// service serves, signed in against a fresh kavro_service. What is typed in the todo drawer is
// stored however it closes; popups open above what opened them and Escape closes the top one;
// the pane's "开始专注" opens the focus page; the focus page fits the smallest window, its
// records open their popup and edit dialog with the app's own pickers, its in-page card drags,
// immersive mode keeps its buttons apart; buttons read "取消", not "取 消"; picture backgrounds
// give the rail and top bar a surface; the check box shows its focus ring; no script dialog ever
// opens. Screenshots go to RESULTS_DIR/screens.
// Usage: node e2e/browser/app_screens.mjs BUILD_DIR RESULTS_DIR
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { AppPage, fixtureRows, uploadFixture } from './app_page.mjs';
import { buildApiBase, emailSignInRecord, finishSuite, openProfile, startService, stepRunner, tempDir } from './support.mjs';

const [buildDir, results] = process.argv.slice(2);
const shots = join(results, 'screens');
await mkdir(shots, { recursive: true });
const cases = [];
const step = stepRunner(cases);
const report = join(results, 'e2e-browser-app-screens.xml');
const binary = join(buildDir, 'service/kavro_service');
const webDir = join(buildDir, 'web-dist');

async function main() {
  const { base, port } = await buildApiBase(buildDir);
  if (!existsSync(binary) || !existsSync(join(webDir, 'index.html'))) {
    cases.push({ name: 'app screens', seconds: 0, skipped: `kavro_service or the web build missing in ${buildDir}` });
    return;
  }
  if (port === null) {
    cases.push({ name: 'app screens', seconds: 0, skipped: `the build talks to ${base}, not to a service on this machine` });
    return;
  }
  const service = await startService(binary, { dataDir: await tempDir('kavro-e2e-screens-'), corsOrigin: base.slice(0, -1), port, webDir });
  const { context, page } = await openProfile();
  const outside = [];
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(base)) return route.continue();
    outside.push(url);
    return route.abort();
  });
  // No screen may use the browser's own script dialogs.
  const scriptDialogs = [];
  page.on('dialog', (dialog) => {
    scriptDialogs.push(`${dialog.type()}: ${dialog.message()}`);
    void dialog.dismiss();
  });
  await page.setViewportSize({ width: 1280, height: 820 });
  const app = new AppPage(page, base);
  const shoot = async (name) => {
    await app.settled();
    await page.screenshot({ path: join(shots, name) });
  };
  const rows = fixtureRows();
  let record = null;
  try {
    record = await emailSignInRecord(base, 'screens@kavro.test');
    await uploadFixture(base, record.token, rows);
    await step('signed in, the tasks page shows the synced lists; sidebar and header count the open todos alike', async () => {
      await app.signIn(record, '/app/tasks');
      await app.listButton('工作计划').click();
      await app.todoRow('写周报').waitFor();
      // Three open todos; the completed one counts in neither place.
      assert.match(await app.header().textContent(), /待办清单 · 3 项待办/);
      assert.match(await app.listButton('工作计划').textContent(), /3/);
      assert.doesNotMatch(await app.listButton('工作计划').textContent(), /4/);
      await app.chooseView('看板视图');
      await page.locator('section[aria-label="本周重点"]').waitFor();
      assert.match(await app.header().textContent(), /待办清单 · 3 项待办/);
    });

    await step('the todo drawer stores a typed title and description when Escape closes it, and a sub-todo when a press outside does', async () => {
      await app.todoRow('回复邮件').click();
      const title = app.drawer().getByRole('textbox', { name: '待办标题' });
      await title.fill('回复客户邮件');
      await page.keyboard.press('Escape');
      await app.drawer().waitFor({ state: 'hidden' });
      await app.todoRow('回复客户邮件').waitFor();
      await app.todoRow('回复客户邮件').click();
      await app.drawer().getByRole('textbox', { name: '待办描述' }).fill('周五前');
      await app.drawer().getByRole('textbox', { name: '添加子待办' }).fill('附上报价');
      await page.mouse.click(20, 400);
      await app.drawer().waitFor({ state: 'hidden' });
      // The sync uploads what the pane stored: the note on the todo and the sub-todo under it.
      let todos = [];
      for (let i = 0; i < 150; i += 1) {
        todos = await app.serviceRows(base, record.token, 'todo', 'todos');
        const mail = todos.find((t) => t.id === 'todo-mail');
        if (mail?.note === '周五前' && todos.some((t) => t.parent_id === 'todo-mail' && t.name === '附上报价')) break;
        await page.waitForTimeout(200);
      }
      const stored = todos.find((t) => t.id === 'todo-mail');
      assert.equal(stored?.name, '回复客户邮件');
      assert.equal(stored?.note, '周五前');
      assert.ok(todos.some((t) => t.parent_id === 'todo-mail' && t.name === '附上报价'), 'the sub-todo typed before the press outside');
    });

    await step('popups opened from the drawer lie above it and Escape closes only the top one', async () => {
      await app.todoRow('写周报').click();
      await app.drawer().getByRole('button', { name: '查看记录' }).click();
      const list = page.getByRole('dialog', { name: '写周报的专注记录' });
      await list.waitFor();
      assert.ok((await app.zOf(list)) > (await app.zOf(app.drawer())), 'the record list above the drawer');
      await list.getByRole('listitem').first().getByRole('button').click();
      const popup = page.getByRole('dialog', { name: '专注记录详情' });
      await popup.waitFor();
      assert.ok(await app.onTop(popup.getByRole('button', { name: '关闭' })), 'the popup is not covered');
      // The session's own focus minutes, as in its summary: 25, not the 40 of its span.
      assert.match(await popup.textContent(), /25 分钟/);
      await shoot('drawer-with-popup.png');
      await page.keyboard.press('Escape');
      await popup.waitFor({ state: 'hidden' });
      assert.ok(await list.isVisible());
      await page.keyboard.press('Escape');
      await list.waitFor({ state: 'hidden' });
      assert.ok(await app.drawer().isVisible());
    });

    await step('a todo is deleted after the app\'s own dialog asks, whose buttons read "取消" and "删除"', async () => {
      await app.drawer().getByRole('button', { name: '更多操作' }).click();
      await app.drawer().getByRole('menuitem', { name: '删除' }).click();
      const ask = page.locator('.ant-modal', { hasText: '确定删除该待办？' });
      await ask.waitFor();
      const labels = await ask.locator('button').allTextContents();
      assert.ok(labels.includes('取消') && labels.includes('删除'), labels.join('|'));
      await shoot('dialog-buttons.png');
      await ask.getByRole('button', { name: '取消' }).click();
      await ask.waitFor({ state: 'hidden' });
      assert.ok(await app.todoRow('写周报').isVisible());
    });

    await step('"开始专注" in the pane\'s menu opens the focus page with the todo as target', async () => {
      await app.drawer().getByRole('button', { name: '更多操作' }).click();
      await app.drawer().getByRole('menuitem', { name: '开始专注' }).click();
      await page.waitForURL(/\/app\/focus\?todoId=todo-report/);
      await page.getByRole('button', { name: /写周报/ }).first().waitFor();
    });

    await step('at 1080 × 720 and at 1024 × 700 the focus page\'s start panel fits: values, presets, the start button', async () => {
      for (const size of [{ width: 1080, height: 720 }, { width: 1024, height: 700 }]) {
        await page.setViewportSize(size);
        const start = page.getByRole('button', { name: '开始专注' });
        await start.waitFor();
        assert.ok(await app.inView(start), `the start button at ${size.width} × ${size.height}`);
        for (const preset of await page.getByRole('button', { name: '45', exact: true }).all()) assert.ok(await app.inView(preset));
        assert.equal(await page.evaluate(() => document.scrollingElement.scrollWidth <= innerWidth), true, 'no sideways scroll');
        await shoot(`focus-page-${size.width}x${size.height}.png`);
      }
      await page.setViewportSize({ width: 1080, height: 720 });
    });

    await step('a record of the focus page opens its popup; "编辑" opens the edit dialog with the app\'s 24-hour pickers', async () => {
      await page.goto(new URL('/app/focus', base).href);
      const row = page.locator('[aria-label="专注记录"]').getByRole('button', { name: /写周报/ });
      await row.click();
      const popup = page.getByRole('dialog', { name: '专注记录详情' });
      await popup.getByRole('button', { name: '更多操作' }).click();
      await popup.getByRole('menuitem', { name: '编辑' }).click();
      const form = page.getByRole('dialog', { name: '编辑专注记录' });
      await form.waitFor();
      const startField = form.getByRole('textbox', { name: '开始时间' });
      assert.match(await startField.inputValue(), /^\d{4}-\d{2}-\d{2} 09:00$/);
      assert.equal(await form.locator('input[type="datetime-local"], input[type="date"], input[type="time"]').count(), 0);
      await startField.click();
      await page.locator('.ant-picker-dropdown').first().waitFor();
      await app.settled(); // the dropdown's entry motion over, so the point test reads where it rests
      assert.ok(await app.onTop(page.locator('.ant-picker-dropdown .ant-picker-ok, .ant-picker-dropdown .ant-picker-cell-selected').first()));
      await shoot('date-picker.png');
      await page.keyboard.press('Escape');
      assert.ok(await form.isVisible(), 'Escape closed the picker only');
      await form.getByRole('button', { name: '专注', exact: true }).click();
      await form.getByRole('button', { name: '保存修改' }).click();
      await form.waitFor({ state: 'hidden' });
    });

    await step('a run: the in-page card drags inside the page; immersive mode keeps its two buttons apart', async () => {
      await page.getByRole('button', { name: '开始专注' }).click();
      await page.getByRole('button', { name: '暂停' }).waitFor();
      await page.getByRole('button', { name: '打开专注小窗' }).click();
      const card = page.getByRole('region', { name: '专注小窗' });
      await card.waitFor();
      const before = await card.boundingBox();
      const more = await page.getByRole('button', { name: '更多', exact: true }).boundingBox();
      assert.ok(before.y > more.y + more.height || before.x + before.width < more.x, 'the card does not cover "更多"');
      await page.mouse.move(before.x + 60, before.y + 80);
      await page.mouse.down();
      await page.mouse.move(before.x - 140, before.y - 220, { steps: 6 });
      await page.mouse.up();
      const after = await card.boundingBox();
      assert.ok(after.x < before.x - 100 && after.y < before.y - 150, `the card moved: ${JSON.stringify([before, after])}`);
      await page.getByRole('button', { name: '关闭专注小窗' }).click();
      await card.waitFor({ state: 'hidden' });

      await page.getByRole('button', { name: '更多', exact: true }).click();
      await page.getByRole('menuitem', { name: '进入沉浸式' }).click();
      const leave = page.getByRole('button', { name: '退出沉浸式' });
      await leave.waitFor();
      const toggle = await page.getByRole('button', { name: '打开专注小窗' }).boundingBox();
      const exit = await leave.boundingBox();
      assert.ok(toggle.x + toggle.width <= exit.x || exit.x + exit.width <= toggle.x || toggle.y + toggle.height <= exit.y, 'the buttons overlap');
      await shoot('focus-immersive.png');
      await leave.click();
      await leave.waitFor({ state: 'hidden' });
      await page.getByRole('button', { name: '停止' }).click();
      await page.getByRole('button', { name: '开始专注' }).waitFor();
    });

    await step('the check box shows its focus ring under the keyboard', async () => {
      await page.goto(new URL('/app/tasks', base).href);
      await app.chooseView('列表视图');
      const box = app.todoRow('准备评审材料').getByRole('checkbox');
      await box.focus();
      await page.keyboard.press('Shift+Tab');
      await page.keyboard.press('Tab');
      const ring = await box.evaluate((input) => getComputedStyle(input.parentElement.querySelector('[data-focus-ring]')).boxShadow);
      assert.notEqual(ring, 'none');
    });

    await step('on the seacoast and snowy backgrounds the rail and the top bar have a surface of their own', async () => {
      for (const background of ['seacoast', 'snowy-mountains']) {
        await app.setPrefs({ windowBackground: background, colorScheme: 'light' });
        const chrome = await page.evaluate(() =>
          [...document.querySelectorAll('[data-shell-chrome]')].map((el) => getComputedStyle(el).backgroundColor),
        );
        assert.equal(chrome.length, 2);
        for (const colour of chrome) assert.ok(!/rgba\([^)]*, 0\)$|transparent/.test(colour), `${background}: ${colour}`);
        await shoot(`background-${background}.png`);
      }
      await app.setPrefs({ windowBackground: 'gradient' });
    });

    await step('dark scheme at the smallest window: the tasks page and the focus page', async () => {
      await page.setViewportSize({ width: 1080, height: 720 });
      await app.setPrefs({ colorScheme: 'dark' });
      await shoot('tasks-dark-1080x720.png');
      await page.goto(new URL('/app/focus', base).href);
      await page.getByRole('button', { name: '开始专注' }).waitFor();
      await shoot('focus-dark-1080x720.png');
      await app.setPrefs({ colorScheme: 'light' });
    });

    await step('no script dialog opened and no request left the machine', async () => {
      assert.deepEqual(scriptDialogs, []);
      assert.deepEqual(outside, []);
    });
  } finally {
    await context.close();
    await service.stop();
  }
}

await finishSuite(main, { cases, report, suite: 'e2e-browser-app-screens', setUp: 'app screens' });
