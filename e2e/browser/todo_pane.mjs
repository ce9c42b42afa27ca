// Browser route: the todo detail pane over a state store with a weekly series todo, driven as a
// user would: the schedule changed through every tab of the editor, an occurrence completed,
// its history looked up in the execution calendar and the focus records. Screenshots of the
// pane and the editor go to RESULTS_DIR/screenshots.
// Usage: node e2e/browser/todo_pane.mjs RESULTS_DIR
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildTestPage, openProfile, serveStatic, stepRunner, writeJUnit } from './support.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '../..');
const [results] = process.argv.slice(2);
const shots = join(results, 'screenshots');
await mkdir(shots, { recursive: true });
const cases = [];
const step = stepRunner(cases);

/** Local day key n days from the page's today, worked out in the page. */
const dayFrom = (page, n) =>
  page.evaluate((offset) => {
    const [y, m, d] = window.kavroTodoPaneE2E.today.split('-').map(Number);
    const date = new Date(y, m - 1, d + offset);
    const pad = (v) => String(v).padStart(2, '0');
    return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
  }, n);
const midnight = (page, key) => page.evaluate((k) => { const [y, m, d] = k.split('-').map(Number); return new Date(y, m - 1, d).getTime(); }, key);
// The time fields are the app's own pickers: a user selects the text, types the time and takes it with Enter.
const typeTime = async (field, text) => {
  await field.click();
  await field.press('Control+A');
  await field.pressSequentially(text);
  await field.press('Enter');
};
const monthDay = (key) => { const [, m, d] = key.split('-').map(Number); return `${m}月${d}日`; };

const outDir = await buildTestPage(join(here, 'todo_pane_harness'), { publicDir: join(root, 'web/public'), build: { assetsInlineLimit: 0 } });
const { server, origin } = await serveStatic(outDir);
const { context, page } = await openProfile();
const errors = [];
page.on('pageerror', (error) => errors.push(String(error)));
await page.setViewportSize({ width: 560, height: 1100 });

try {
  await page.goto(`${origin}/index.html`);
  const pane = page.locator('[data-todo-detail-pane]');
  await pane.waitFor();
  await page.waitForFunction(() => window.kavroTodoPaneE2E.ready());
  const editor = page.getByRole('dialog', { name: '待办时间安排' });
  const pill = page.getByRole('button', { name: /^设置日期、时间、重复与提醒：/ });
  const stored = () => page.evaluate(() => window.kavroTodoPaneE2E.todo('weekly'));

  await step('the pane shows the weekly todo with its schedule, sub-todos and focus data', async () => {
    await assert.doesNotReject(pill.filter({ hasText: /^今天 17:00-18:00 · 每周（周.）$/ }).waitFor({ timeout: 5_000 }));
    assert.equal(await pill.getAttribute('aria-label'), `设置日期、时间、重复与提醒：${await pill.textContent()}，提醒：提前10分钟`);
    assert.match(await page.getByRole('button', { name: /子待办/ }).textContent(), /1 \/ 3/);
    const metrics = await page.getByRole('region', { name: '专注数据' }).locator('dd').allTextContents();
    assert.deepEqual(metrics, ['2', '1小时15分钟', '0']);
    await pane.screenshot({ path: join(shots, 'todo-pane.png') });
  });

  const tomorrow = await dayFrom(page, 1);
  await step('the schedule is changed through the date, time, repeat, end and reminder tabs', async () => {
    await pill.click();
    await editor.waitFor();
    await editor.screenshot({ path: join(shots, 'todo-schedule-date.png') });
    await editor.getByRole('gridcell', { name: tomorrow, exact: true }).click();

    await editor.getByRole('button', { name: /^时间/ }).click();
    await typeTime(editor.getByLabel('开始时间'), '08:30');
    await typeTime(editor.getByLabel('结束时间'), '08:30');
    await editor.getByRole('button', { name: '保存' }).click();
    assert.equal(await editor.getByRole('alert').textContent(), '结束时间需要晚于开始时间');
    await typeTime(editor.getByLabel('结束时间'), '09:15');
    await editor.getByRole('button', { name: '保存' }).click();
    await editor.getByText('08:30 – 09:15').waitFor();

    await editor.getByRole('button', { name: /^重复/ }).click();
    await editor.getByRole('option', { name: /自定义/ }).click();
    await editor.getByLabel('重复间隔').fill('2');
    await editor.getByLabel('重复间隔').blur();
    await editor.getByRole('checkbox').check();
    await editor.screenshot({ path: join(shots, 'todo-schedule-repeat.png') });
    await editor.getByRole('button', { name: '完成' }).click();

    await editor.getByRole('button', { name: /^结束重复/ }).click();
    await editor.getByRole('radio', { name: '按次数' }).click();
    assert.equal(await editor.getByLabel('重复次数（含首次）').inputValue(), '10');
    await editor.getByLabel('重复次数（含首次）').fill('5');
    await editor.getByRole('button', { name: '完成' }).click();

    await editor.getByRole('button', { name: /^提醒/ }).click();
    await editor.getByRole('button', { name: '提前10分钟' }).click();
    await editor.getByRole('button', { name: '提前1天' }).click();
    await editor.getByRole('button', { name: '准时' }).click();
    await editor.getByRole('button', { name: '完成' }).click();
    await editor.getByText('准时、提前1天').waitFor();
    await editor.screenshot({ path: join(shots, 'todo-schedule-summary.png') });

    await editor.getByRole('button', { name: '完成' }).click();
    const scope = page.getByRole('dialog', { name: '修改重复待办' });
    await scope.waitFor();
    await scope.screenshot({ path: join(shots, 'todo-series-scope.png') });
    await scope.getByText('全部', { exact: true }).click();
    await scope.getByRole('button', { name: /确\s*认/ }).click();
    await pill.filter({ hasText: `明天 08:30-09:15 · 每2天，5次后结束` }).waitFor({ timeout: 5_000 });
    const todo = await stored();
    assert.equal(todo.due_date, await midnight(page, tomorrow));
    assert.deepEqual(
      [todo.due_time, todo.end_time, todo.repeat_type, todo.repeat_days, todo.repeat_end_count, todo.reminders],
      ['08:30', '09:15', 'CUSTOM', 2, 5, 'ON_TIME,ONE_DAY'],
    );
    assert.equal(JSON.parse(todo.extra_info).todoSchedulePreferences.skipLegalHolidays, true);
    assert.equal(await editor.count(), 0);
  });

  await step('completing the occurrence moves the series on and records the day', async () => {
    await page.getByRole('checkbox', { name: '完成待办：写周报' }).click({ force: true });
    await page.waitForFunction((day) => {
      const todo = window.kavroTodoPaneE2E.todo('weekly');
      return todo && todo.repeat_end_count === 4 && todo.due_date !== day;
    }, await midnight(page, tomorrow));
    const todo = await stored();
    assert.ok(todo.due_date > (await midnight(page, tomorrow)));
    const tomorrowMs = await midnight(page, tomorrow);
    const records = await page.evaluate(() => window.kavroTodoPaneE2E.records());
    assert.ok(records.some((r) => r.todo_id === 'weekly' && r.scheduled_at === tomorrowMs && r.execution_status === 'completed'));
    assert.equal(await page.evaluate(() => window.kavroTodoPaneE2E.message()), '本期待办已完成');
  });

  await step('the execution calendar shows the history: done, abandoned and the completed occurrence', async () => {
    const calendar = page.getByRole('region', { name: '待办执行月历，可横向滚动查看月份' });
    await calendar.scrollIntoViewIfNeeded();
    const label = async (key) => calendar.getByRole('gridcell', { name: new RegExp(`^${key}`) }).first().getAttribute('aria-label');
    assert.match(await label(await dayFrom(page, -21)), /，已达成/);
    assert.match(await label(await dayFrom(page, -14)), /，已放弃/);
    assert.match(await label(await dayFrom(page, -7)), /，已达成/);
    assert.match(await label(tomorrow), /，已达成/);
    await pane.screenshot({ path: join(shots, 'todo-pane-after.png') });
  });

  await step('the focus records open from the pane, with the session linked to an occurrence marked', async () => {
    await page.getByRole('button', { name: '查看记录' }).click();
    const list = page.getByRole('dialog', { name: '写周报的专注记录' });
    await list.waitFor();
    const rows = list.getByRole('listitem');
    assert.equal(await rows.count(), 2);
    await rows.nth(1).getByRole('button').click();
    const popup = page.getByRole('dialog', { name: '专注记录详情' });
    await popup.waitFor();
    assert.equal(await popup.locator('dt', { hasText: '关联' }).locator('xpath=following-sibling::dd').textContent(), '已关联待办执行记录');
    await popup.screenshot({ path: join(shots, 'todo-focus-popup.png') });
    await page.keyboard.press('Escape');
    assert.equal(await popup.count(), 0);
    await page.keyboard.press('Escape');
    assert.equal(await list.count(), 0);
    assert.equal(await page.getByRole('button', { name: '查看记录' }).evaluate((b) => b === document.activeElement), true);
  });

  await step('sub-todos: one added with Enter, one dragged to the top, one ticked', async () => {
    const names = () => page.getByRole('textbox', { name: '子待办名称' }).evaluateAll((inputs) => inputs.map((i) => i.value));
    await page.getByRole('textbox', { name: '添加子待办' }).fill('附上图表');
    await page.getByRole('textbox', { name: '添加子待办' }).press('Enter');
    await page.waitForFunction(() => document.querySelectorAll('[data-sub-todo-id]').length === 4);
    assert.deepEqual(await names(), ['收集各组数据', '写结论', '发给团队', '附上图表']);
    const handle = page.locator('[data-sub-todo-id="sub-3"] [draggable="true"]');
    await handle.dragTo(page.locator('[data-sub-todo-id="sub-1"]'));
    await page.waitForFunction(() => document.querySelector('[data-sub-todo-id]')?.getAttribute('data-sub-todo-id') === 'sub-3');
    assert.deepEqual(await names(), ['发给团队', '收集各组数据', '写结论', '附上图表']);
    await page.getByRole('checkbox', { name: '完成子待办：写结论' }).click({ force: true });
    await page.getByRole('button', { name: /子待办/ }).filter({ hasText: '2 / 4' }).waitFor();
    assert.equal(await page.getByRole('progressbar', { name: '子待办完成进度' }).getAttribute('aria-valuenow'), '50');
  });

  await step('the record, plan-record, edit and linking popups, looked at one by one', async () => {
    await page.goto(`${origin}/index.html?show=record`);
    const record = page.getByRole('dialog', { name: '事件记录详情' });
    await record.waitFor();
    assert.equal(await record.getByRole('button', { name: '关闭' }).evaluate((b) => b === document.activeElement), true);
    assert.match(await record.textContent(), /07:00 — 07:3535 分钟/);
    await record.screenshot({ path: join(shots, 'record-popup.png') });

    await page.goto(`${origin}/index.html?show=plan`);
    const plan = page.getByRole('dialog', { name: '计划记录详情' });
    await plan.waitFor();
    assert.match(await plan.textContent(), /完成 12\.5 页/);
    await plan.screenshot({ path: join(shots, 'plan-record-popup.png') });

    await page.goto(`${origin}/index.html?show=edit`);
    const edit = page.getByRole('dialog', { name: '编辑专注记录' });
    await edit.waitFor();
    assert.equal(await edit.getByLabel('备注').inputValue(), '配速 5:40');
    await edit.screenshot({ path: join(shots, 'focus-edit-dialog.png') });

    await page.goto(`${origin}/index.html?show=link`);
    await page.getByRole('button', { name: /^\d{4}-\d{2}-\d{2} · 07:00 - 07:32/ }).click();
    const picker = page.getByRole('dialog', { name: '选择已有专注' });
    await picker.waitFor();
    // r2 is linked to another record; r3 is three days back.
    assert.equal(await picker.getByRole('listitem').count(), 1);
    await picker.getByRole('tab', { name: '近7天' }).click();
    assert.equal(await picker.getByRole('listitem').count(), 2);
    await picker.screenshot({ path: join(shots, 'focus-session-picker.png') });
    await picker.getByRole('button', { name: '补录新专注' }).click();
    const manual = page.getByRole('dialog', { name: '补录专注' });
    await manual.waitFor();
    await manual.screenshot({ path: join(shots, 'manual-focus-form.png') });
  });

  await step('no script error on the page', async () => {
    assert.deepEqual(errors, []);
  });
} finally {
  await context.close();
  server.close();
}

await writeJUnit(join(results, 'e2e-browser-todo-pane.xml'), 'e2e.browser.todo_pane', cases);
process.exit(cases.some((c) => c.failure) ? 1 : 0);
