// Browser route, end to end: the editors of the tasks page in Chromium against a fresh
// kavro_service that serves the build's web app. A new user on an empty account creates a todo
// list with an icon from the picker and a normal list, an event with two properties and a goal,
// records it, creates todos from the quadrant's "新增" and from the quick entry's date chip,
// edits the lists and the event, and finds everything again after a reload. The page runs on a
// clock started at a fixed local time, so no step depends on the hour. Screens of every editor,
// light and dark, at the main window's minimum size.
// Usage: node e2e/browser/editors.mjs BUILD_DIR RESULTS_DIR
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { AUTH_KEY } from './main_frame_page.mjs';
import { EditorsPage } from './editors_page.mjs';
import { buildApiBase, emailSignInRecord, finishSuite, guidesSeenEntry, openProfile, startService, stepRunner, tempDir, until } from './support.mjs';

const [buildDir, results] = process.argv.slice(2);
const shots = join(results, 'screens');
await mkdir(shots, { recursive: true });
const cases = [];
const runStep = stepRunner(cases);
const report = join(results, 'e2e-browser-editors.xml');
const binary = join(buildDir, 'service/kavro_service');
const webDir = join(buildDir, 'web-dist');
// A Thursday morning; the picked days are fixed days after it.
const CLOCK_START = new Date(2026, 5, 11, 9, 30);

/** The rows of one collection as the service holds them for the signed-in user. */
async function serverRows(base, token, domain, wireKey) {
  const response = await fetch(new URL(`api/${domain}/sync-download`, base), { headers: { Authorization: `Bearer ${token}` } });
  const body = await response.json();
  assert.equal(body.success, true, JSON.stringify(body));
  return body.data[wireKey] ?? [];
}

async function main() {
  const { base, port } = await buildApiBase(buildDir);
  if (!existsSync(binary) || !existsSync(join(webDir, 'index.html'))) {
    cases.push({ name: 'editors', seconds: 0, skipped: `kavro_service or the web build missing in ${buildDir}` });
    return;
  }
  if (port === null) {
    cases.push({ name: 'editors', seconds: 0, skipped: `the build talks to ${base}, not to a service on this machine` });
    return;
  }
  const service = await startService(binary, { dataDir: await tempDir('kavro-e2e-editors-'), corsOrigin: base.slice(0, -1), port, webDir });
  const { context, page } = await openProfile();
  const outside = [];
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(base)) return route.continue();
    outside.push(url);
    return route.abort();
  });
  await page.clock.install({ time: CLOCK_START });
  await page.setViewportSize({ width: 1080, height: 720 });
  page.setDefaultTimeout(10_000);
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  const ui = new EditorsPage(page);
  const shoot = async (name) => {
    await ui.settled();
    await page.screenshot({ path: join(shots, `chromium-editors-${name}.png`) });
  };
  // A failed step leaves a screen of what the page showed.
  let failures = 0;
  const step = (name, body) =>
    runStep(name, async () => {
      try {
        await body();
      } catch (error) {
        failures += 1;
        await page.screenshot({ path: join(shots, `chromium-editors-failed-${failures}.png`) }).catch(() => undefined);
        throw error;
      }
    });
  const record = await emailSignInRecord(base, 'editors@kavro.test');
  const rows = (domain, key) => serverRows(base, record.token, domain, key);
  // The page changes at once and uploads after: wait until the service holds the row.
  const stored = (domain, key, match) => until(`a stored ${key} row`, async () => (await rows(domain, key)).find(match));
  const byName = (domain, key, name) => stored(domain, key, (r) => r.name === name);
  let eventId = '';
  try {
    await step('a new user on an empty account reaches the tasks page', async () => {
      await page.goto(new URL('app/tasks', base).href);
      // A user past the interface guides: none covers what the steps click.
      await page.evaluate((pairs) => pairs.forEach(([key, value]) => localStorage.setItem(key, value)), [[AUTH_KEY, JSON.stringify(record)], guidesSeenEntry(record.user)]);
      // Again, not a reload: signed out, the page may already have gone to the login view.
      await page.goto(new URL('app/tasks', base).href);
      await page.getByText('暂无清单').waitFor();
      assert.deepEqual(await rows('task', 'task_lists'), []);
    });

    await step('a todo list with an icon found by searching the picker', async () => {
      const dialog = await ui.openNewList();
      assert.equal(await dialog.getByLabel('清单名称').getAttribute('placeholder'), '如：好好工作');
      assert.deepEqual(
        await dialog.getByRole('radio').evaluateAll((cards) => cards.map((c) => [c.getAttribute('aria-checked'), c.querySelector('img').getAttribute('src')])),
        [['true', '/icons/list-icon-general.svg'], ['false', '/icons/list-icon-todo-quadrant.svg'], ['false', '/icons/list-icon-goal.svg']],
      );
      await shoot('list-new');
      await dialog.getByRole('radio', { name: /待办清单/ }).click();
      assert.equal(await dialog.getByLabel('清单名称').getAttribute('placeholder'), '如：生活待办');
      await dialog.getByLabel('清单名称').fill('工作待办');
      await dialog.getByRole('button', { name: '选择图标' }).click();
      const picker = await ui.opened(/^选择图标/);
      await picker.getByText('572 个可选').waitFor();
      await picker.getByLabel('搜索图标').fill('日历');
      await ui.iconsDrawn(picker, 'mdi:calendar-clock');
      await shoot('icon-picker-search');
      await picker.locator('[data-icon-key="mdi:calendar-clock"]').click();
      await picker.waitFor({ state: 'detached' });
      await ui.saveList(dialog);
      await ui.listButton('工作待办').and(page.locator('[data-selected="true"]')).waitFor();
      assert.match(await ui.listButton('工作待办').textContent(), /待办清单/);
      const list = await byName('task', 'task_lists', '工作待办');
      assert.deepEqual([list.type, list.icon], ['TODO', 'mdi:calendar-clock']);
    });

    await step('a normal list, opened from the todo list, starts as a todo list; an emoji icon by tab', async () => {
      const dialog = await ui.openNewList();
      assert.equal(await dialog.getByRole('radio', { name: /待办清单/ }).getAttribute('aria-checked'), 'true');
      await dialog.getByRole('radio', { name: /普通清单/ }).click();
      await dialog.getByLabel('清单名称').fill('生活记录');
      await dialog.getByRole('button', { name: '选择图标' }).click();
      const picker = await ui.opened(/^选择图标/);
      await picker.getByRole('tab', { name: 'Emoji', exact: true }).click();
      await picker.getByText('401 个可选').waitFor();
      await picker.getByRole('tab', { name: '运动健身', exact: true }).click();
      await shoot('icon-picker-emoji');
      await picker.locator('[data-icon-key="emoji:🏃\u200D♀️"]').click();
      await ui.saveList(dialog);
      await ui.listButton('生活记录').and(page.locator('[data-selected="true"]')).waitFor();
      const list = await byName('task', 'task_lists', '生活记录');
      assert.deepEqual([list.type, list.icon], ['NORMAL', 'emoji:🏃\u200D♀️']);
    });

    await step('the 新建 menu offers every card kind, none of them closed', async () => {
      const menu = await ui.openCreateMenu();
      const items = menu.getByRole('menuitem');
      assert.equal(await menu.getByRole('menuitem', { name: '新建事件' }).isEnabled(), true);
      assert.deepEqual(await items.evaluateAll((all) => all.filter((b) => b.disabled || /尚未开放/.test(b.textContent)).length), 0);
      await page.keyboard.press('Escape');
    });

    await step('an event with two properties, a colour and a goal', async () => {
      await (await ui.openCreateMenu()).getByRole('menuitem', { name: '新建事件' }).click();
      const editor = await ui.opened('新建事件');
      await editor.waitFor();
      await editor.getByLabel('事件名称').fill('晨跑');
      await ui.addProperty(editor, { type: '数字', name: '距离', unit: '公里' });
      await ui.addProperty(editor, { type: '单选', name: '天气', options: ['晴', '雨'] });
      assert.deepEqual(await editor.locator('[data-property-id]').allTextContents(), ['距离数字 (公里)', '天气单选']);
      await editor.getByRole('button', { name: '主题色' }).click();
      const colors = await ui.opened('主题色');
      await colors.locator('[title="#00C853"], [aria-label="#00C853"]').first().click();
      await colors.getByRole('button', { name: /确\s*定/ }).click();
      await editor.getByRole('button', { name: /事件目标/ }).click();
      const goal = await ui.opened('目标设置');
      await goal.getByRole('switch', { name: '启用目标' }).click();
      await ui.choose(goal, '目标类别', '属性值');
      await ui.choose(goal, '统计属性', '距离');
      await goal.getByLabel('目标量').fill('5');
      await shoot('goal-editor');
      await goal.getByRole('button', { name: /每天/ }).click();
      const period = await ui.opened('目标周期');
      await period.getByRole('tab', { name: '多日周期' }).click();
      await period.getByRole('button', { name: '每个自然周' }).click();
      await period.getByText('每个自然周为一个目标周期，周期内累计达到目标量即可。').waitFor();
      await shoot('goal-period');
      await period.getByRole('button', { name: '保存周期' }).click();
      await goal.getByRole('button', { name: '保存目标设置' }).click();
      await goal.waitFor({ state: 'detached' });
      assert.match(await editor.getByRole('button', { name: /事件目标/ }).textContent(), /每个自然周 · 距离 5公里/);
      await shoot('event-new-lower');
      await editor.locator('form').evaluate((form) => form.scrollTo(0, 0));
      await shoot('event-new');
      await editor.getByRole('button', { name: '保存事件' }).click();
      await editor.waitFor({ state: 'detached' });
      await ui.eventCard('晨跑').waitFor();
      const event = await byName('event', 'event_items', '晨跑');
      eventId = event.id;
      assert.equal(event.color, '#00C853');
      assert.deepEqual(JSON.parse(event.dynamic_properties).map((p) => [p.name, p.type, p.sortOrder]), [['距离', 'NUMBER', 0], ['天气', 'SINGLE_CHOICE', 1]]);
      const goalRow = JSON.parse(event.extra_info).eventGoal;
      assert.deepEqual([goalRow.metricType, goalRow.propertyName, goalRow.targetAmount, goalRow.unit, goalRow.frequency.type], ['PROPERTY_VALUE', '距离', 5, '公里', 'NATURAL_WEEK']);
    });

    await step('a record from the card: the editor with its property fields, saved with values', async () => {
      await ui.eventCard('晨跑').getByRole('button', { name: '新建记录' }).click();
      const editor = await ui.opened('新建事件记录');
      await editor.waitFor();
      assert.equal(await editor.getByLabel('记录时间').inputValue(), '2026/06/11 09:30');
      assert.equal(await editor.getByLabel('结束时间', { exact: true }).last().inputValue(), '2026/06/11 10:15');
      await editor.getByRole('button', { name: '结束时间推后 10 分钟' }).click();
      // The field shows the shifted time once the editor has drawn it again.
      const end = editor.getByLabel('结束时间', { exact: true }).last();
      await until('the end time pushed back', async () => (await end.inputValue()) === '2026/06/11 10:25');
      await editor.getByLabel('距离').fill('6.5');
      await editor.locator('label', { hasText: '晴' }).click();
      await shoot('record-new');
      await editor.getByRole('button', { name: '保存记录' }).click();
      await editor.waitFor({ state: 'detached' });
      const saved = await stored('event', 'event_records', (r) => r.event_id === eventId);
      assert.equal(saved.end_timestamp - saved.start_timestamp, 55 * 60_000);
      const [distance, weather] = JSON.parse((await byName('event', 'event_items', '晨跑')).dynamic_properties);
      const values = JSON.parse(saved.property_values);
      assert.equal(values[distance.id], '6.5');
      assert.equal(values[weather.id], weather.options.find((o) => o.name === '晴').id);
    });

    await step('closing the event editor with a change asks first; "继续编辑" keeps what was typed', async () => {
      await ui.openEventMenu('晨跑', '编辑');
      const editor = await ui.opened('编辑事件');
      await editor.waitFor();
      await editor.getByLabel('事件名称').fill('晨跑五公里');
      await page.keyboard.press('Escape');
      const question = await ui.opened('放弃未保存的修改？');
      await question.waitFor();
      await shoot('discard-question');
      await question.getByRole('button', { name: '继续编辑' }).click();
      assert.equal(await editor.getByLabel('事件名称').inputValue(), '晨跑五公里');
      await editor.locator('[data-property-id]').nth(1).getByRole('button', { name: '上移天气' }).click();
      await editor.getByRole('button', { name: '保存事件' }).click();
      await editor.waitFor({ state: 'detached' });
      await ui.eventCard('晨跑五公里').waitFor();
      const event = await byName('event', 'event_items', '晨跑五公里');
      assert.deepEqual(JSON.parse(event.dynamic_properties).map((p) => [p.name, p.sortOrder]), [['天气', 0], ['距离', 1]]);
    });

    await step('a todo from the quadrant "新增" with a date from the dialog\'s schedule editor', async () => {
      await ui.listButton('工作待办').click();
      await ui.chooseTodoView('四象限视图');
      await ui.quadrant('重要且紧急').getByRole('button', { name: '新增重要且紧急待办' }).click();
      const dialog = await ui.opened('新建待办');
      await dialog.waitFor();
      assert.equal(await dialog.getByText('可先创建，稍后安排时间').count(), 1);
      assert.equal(await dialog.getByRole('button', { name: '提醒：先设置时间' }).isDisabled(), true);
      await dialog.getByLabel('待办名称').fill('准备周会');
      await dialog.getByRole('button', { name: /^日期：/ }).click();
      await shoot('todo-new-schedule');
      await ui.pickScheduleDay('2026-06-13');
      assert.equal(await dialog.getByText('Enter 创建待办').count(), 1);
      await shoot('todo-new');
      await dialog.getByLabel('待办名称').press('Enter');
      await dialog.waitFor({ state: 'detached' });
      await ui.quadrant('重要且紧急').locator('[data-todo-id]', { hasText: '准备周会' }).waitFor();
      const todo = await stored('todo', 'todos', (t) => t.name === '准备周会');
      assert.equal(todo.quadrant, 'URGENT_IMPORTANT');
      assert.equal(todo.due_date, new Date(2026, 5, 13).getTime());
    });

    await step('a todo from the quick entry with a date from its chip', async () => {
      await ui.chooseTodoView('列表视图');
      const input = page.getByRole('textbox', { name: '新建待办' });
      await input.fill('交季度报告');
      await page.getByRole('button', { name: /^创建日期：/ }).click();
      await shoot('quick-entry-schedule');
      await ui.pickScheduleDay('2026-06-15');
      await input.press('Enter');
      await ui.todoRow('交季度报告').waitFor();
      const todo = await stored('todo', 'todos', (t) => t.name === '交季度报告');
      assert.equal(todo.due_date, new Date(2026, 5, 15).getTime());
    });

    await step('the list is edited from its menu: name and icon, kind kept', async () => {
      await ui.openListMenu('工作待办', '编辑');
      const dialog = await ui.opened('编辑清单');
      await dialog.waitFor();
      assert.equal(await dialog.getByRole('radiogroup').count(), 0);
      await dialog.getByLabel('清单名称').fill('工作周报');
      await ui.pickIcon(dialog, { source: 'Emoji', search: '笔记', key: 'emoji:📝' });
      await shoot('list-edit');
      await ui.saveList(dialog);
      await ui.listButton('工作周报').waitFor();
      const list = await byName('task', 'task_lists', '工作周报');
      assert.deepEqual([list.type, list.icon], ['TODO', 'emoji:📝']);
    });

    await step('after a reload everything is there, read back from the service', async () => {
      await page.reload();
      await ui.listButton('工作周报').waitFor();
      await ui.listButton('生活记录').click();
      await ui.eventCard('晨跑五公里').waitFor();
      await ui.openEventMenu('晨跑五公里', '编辑');
      const editor = await ui.opened('编辑事件');
      await editor.waitFor();
      assert.deepEqual(await editor.locator('[data-property-id]').allTextContents(), ['天气单选', '距离数字 (公里)']);
      assert.match(await editor.getByRole('button', { name: /事件目标/ }).textContent(), /每个自然周 · 距离 5公里/);
      await editor.getByRole('button', { name: '关闭' }).first().click();
      await editor.waitFor({ state: 'detached' });
      await ui.listButton('工作周报').click();
      await ui.todoRow('准备周会').waitFor();
      await ui.todoRow('交季度报告').waitFor();
    });

    await step('the editors in the dark scheme', async () => {
      await page.getByRole('button', { name: '切换到深色模式' }).click();
      await ui.openNewList();
      await shoot('list-new-dark');
      await ui.dialog('新建清单').getByRole('button', { name: '选择图标' }).click();
      await ui.iconsDrawn(ui.dialog(/^选择图标/), 'mdi:folder-wrench');
      await shoot('icon-picker-dark');
      await page.keyboard.press('Escape');
      await page.keyboard.press('Escape');
      await ui.dialog('新建清单').waitFor({ state: 'detached' });
      await ui.quadrant('重要且紧急').waitFor({ state: 'detached' }).catch(() => undefined);
      await page.getByRole('button', { name: /^新建待办|新增/ }).first().waitFor({ state: 'attached' }).catch(() => undefined);
      await ui.listButton('生活记录').click();
      await ui.openEventMenu('晨跑五公里', '编辑');
      await ui.dialog('编辑事件').waitFor();
      await shoot('event-edit-dark');
      await page.keyboard.press('Escape');
      await ui.dialog('编辑事件').waitFor({ state: 'detached' });
      await ui.eventCard('晨跑五公里').getByRole('button', { name: '新建记录' }).click();
      await ui.dialog('新建事件记录').waitFor();
      await shoot('record-new-dark');
      await page.keyboard.press('Escape');
      await ui.dialog('新建事件记录').waitFor({ state: 'detached' });
      await page.getByRole('button', { name: '切换到浅色模式' }).click();
      assert.deepEqual(outside, []);
    });
  } finally {
    await context.close();
    await service.stop();
  }
}

await finishSuite(main, { cases, report, suite: 'e2e-browser-editors', setUp: 'editors' });
