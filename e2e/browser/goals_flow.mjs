// Browser route, end to end: countdowns and the goal page in Chromium against a fresh
// kavro_service that serves the build's web app. A new user creates a monthly countdown on the
// 31st from the 新建 menu, finds a yearly lunar one another client stored, reads both cards and
// the live pane; then a goal list with two plans (a quantified one over a date range and one
// linked to a todo), checks in and follows the progress on the goal and in the plan pane. The
// page runs on a clock started at a fixed local time. Screens light and dark at 1080 × 720.
// Usage: node e2e/browser/goals_flow.mjs BUILD_DIR RESULTS_DIR
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { AUTH_KEY } from './main_frame_page.mjs';
import { GoalsPage } from './goals_page.mjs';
import { buildApiBase, emailSignInRecord, finishSuite, guidesSeenEntry, openProfile, startService, stepRunner, tempDir, until } from './support.mjs';

const [buildDir, results] = process.argv.slice(2);
const shots = join(results, 'screens');
await mkdir(shots, { recursive: true });
const cases = [];
const runStep = stepRunner(cases);
const report = join(results, 'e2e-browser-goals.xml');
const binary = join(buildDir, 'service/kavro_service');
const webDir = join(buildDir, 'web-dist');
// A Thursday morning in June: the monthly countdown on the 31st next falls on 30 June.
const CLOCK_START = new Date(2026, 5, 11, 9, 30);

async function serverRows(base, token, domain, wireKey) {
  const response = await fetch(new URL(`api/${domain}/sync-download`, base), { headers: { Authorization: `Bearer ${token}` } });
  const body = await response.json();
  assert.equal(body.success, true, JSON.stringify(body));
  return body.data[wireKey] ?? [];
}

async function upload(base, token, domain, body) {
  const response = await fetch(new URL(`api/${domain}/sync-upload`, base), {
    method: 'POST',
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  assert.equal((await response.json()).success, true);
}

async function main() {
  const { base, port } = await buildApiBase(buildDir);
  if (!existsSync(binary) || !existsSync(join(webDir, 'index.html'))) {
    cases.push({ name: 'goals', seconds: 0, skipped: `kavro_service or the web build missing in ${buildDir}` });
    return;
  }
  if (port === null) {
    cases.push({ name: 'goals', seconds: 0, skipped: `the build talks to ${base}, not to a service on this machine` });
    return;
  }
  const service = await startService(binary, { dataDir: await tempDir('kavro-e2e-goals-'), corsOrigin: base.slice(0, -1), port, webDir });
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
  page.setDefaultTimeout(30_000);
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  const ui = new GoalsPage(page);
  const shoot = async (name) => {
    await ui.settled();
    await page.screenshot({ path: join(shots, `chromium-goals-${name}.png`) });
  };
  let failures = 0;
  const step = (name, body) =>
    runStep(name, async () => {
      try {
        await body();
      } catch (error) {
        failures += 1;
        await page.screenshot({ path: join(shots, `chromium-goals-failed-${failures}.png`) }).catch(() => undefined);
        throw error;
      }
    });
  const record = await emailSignInRecord(base, 'goals@kavro.test');
  const rows = (domain, key) => serverRows(base, record.token, domain, key);
  const stored = (domain, key, match) => until(`a stored ${key} row`, async () => (await rows(domain, key)).find(match), 30_000);
  let journalId = '';
  try {
    await step('a new user makes a normal list and a monthly countdown on the 31st from the 新建 menu', async () => {
      await page.goto(new URL('app/tasks', base).href);
      // A signed-in user who has seen the interface guides: none covers the tasks page.
      await page.evaluate((pairs) => pairs.forEach(([key, value]) => localStorage.setItem(key, value)), [[AUTH_KEY, JSON.stringify(record)], guidesSeenEntry(record.user)]);
      // Again, not a reload: signed out, the page may already have gone to the login view.
      await page.goto(new URL('app/tasks', base).href);
      await page.getByText('暂无清单').waitFor();
      await ui.newList('普通清单', '纪念日');
      journalId = (await stored('task', 'task_lists', (l) => l.name === '纪念日')).id;
      const dialog = await ui.newCountdown({ title: '交房租', date: '2026-05-31', repeat: '每月', color: '#5b87c7' });
      await shoot('countdown-new');
      await dialog.getByRole('button', { name: '保存' }).click();
      await dialog.waitFor({ state: 'detached' });
      const card = ui.countdownCard('交房租');
      await card.getByText('距离 每月30日 还有').waitFor();
      assert.equal(await card.locator('span span').allTextContents().then((t) => t.join('')), '19天');
      const row = await stored('countdown', 'countdowns', (c) => c.title === '交房租');
      assert.deepEqual([row.repeat_type, row.target_at, row.task_list_id, row.background_value], ['monthly', new Date(2026, 4, 31).getTime(), journalId, '#5b87c7']);
    });

    await step('a yearly lunar countdown from another client shows its next 八月十五 on the card and in the live pane', async () => {
      await upload(base, record.token, 'countdown', {
        countdowns: [{
          id: 'cd-lunar', task_list_id: journalId, title: '中秋', calendar_type: 'lunar', target_at: new Date(2020, 9, 1).getTime(),
          lunar_month: 8, lunar_day: 15, lunar_leap: false, repeat_type: 'yearly', reminders: '', reminder_time: null, background_type: 'color',
          background_value: '#d99a2b', background_full_value: null, display_unit: 'd', card_style: 'big_number', status: 'active',
          created_at: CLOCK_START.getTime(), updated_at: CLOCK_START.getTime(),
        }],
      });
      await page.reload();
      const card = ui.countdownCard('中秋');
      await card.getByText('距离 每年八月十五 还有').waitFor();
      assert.equal(await card.locator('span span').allTextContents().then((t) => t.join('')), '3月14天');
      // Soonest first: the rent before the festival.
      assert.deepEqual(await page.locator('[data-card-kind="countdown"] > span:first-child').allTextContents(), ['交房租', '中秋']);
      await card.click();
      const pane = ui.countdownPane;
      await pane.getByText('2026年9月25日周五 · 00:00').waitFor();
      assert.match(await pane.textContent(), /距离目标日还有3月14天/);
      assert.match(await pane.textContent(), /重复规则每年自动续期/);
      await page.getByText('每年重复').waitFor();
      // Live: the seconds box moves on with the clock.
      const seconds = pane.locator('[class*="boxValue"]').nth(3);
      const before = await seconds.textContent();
      await page.clock.runFor(2000);
      await until('the live counter ticks', async () => (await seconds.textContent()) !== before);
      await shoot('countdown-lunar-pane');
      await ui.countdownCard('交房租').click();
      await pane.getByText('到期后将按“每月”自动进入下一周期').waitFor();
      await page.getByRole('button', { name: '编辑倒数日' }).click();
      const dialog = await ui.opened('编辑倒数日');
      assert.equal(await dialog.getByLabel('目标日期', { exact: true }).inputValue(), '2026-05-31');
      await page.keyboard.press('Escape');
      await dialog.waitFor({ state: 'detached' });
    });

    await step('a todo list with the todo a plan will follow', async () => {
      await ui.newList('待办清单', '工作');
      const input = page.getByRole('textbox', { name: '新建待办' });
      await input.fill('写周报');
      await input.press('Enter');
      await page.locator('[data-todo-id]', { hasText: '写周报' }).waitFor();
      await stored('todo', 'todos', (t) => t.title === '写周报' || t.name === '写周报');
    });

    let listId = '';
    await step('a goal list starts with its goal and the default group', async () => {
      await ui.newList('目标清单', '考研');
      await ui.overview.getByText('未设置结束日期').waitFor();
      assert.match(await ui.overview.textContent(), /计划 0\/0 已完成/);
      await ui.column('默认计划组').getByRole('button', { name: '添加第一个计划' }).waitFor();
      listId = (await stored('task', 'task_lists', (l) => l.name === '考研')).id;
      const goal = await stored('goal', 'goals', (g) => g.task_list_id === listId);
      assert.deepEqual([goal.title, goal.end_date], ['考研', 0]);
    });

    await step('a quantified plan over June, daily, 10 a day', async () => {
      const editor = await ui.openNewPlan('默认计划组');
      await editor.getByPlaceholder('给计划起个名字').fill('背单词');
      await editor.getByRole('tab', { name: '日期区间' }).click();
      await ui.typeDate(editor, '开始日期', '2026-06-01');
      await ui.typeDate(editor, '结束日期', '2026-06-30');
      await editor.getByRole('button', { name: /执行周期/ }).click();
      const picker = await ui.opened('计划执行周期');
      await picker.getByRole('tab', { name: '单日周期' }).click();
      await picker.getByText('当前选择：每天').waitFor();
      await shoot('plan-period');
      await picker.getByRole('button', { name: '保存周期' }).click();
      await picker.waitFor({ state: 'detached' });
      await editor.getByRole('tab', { name: '量化' }).click();
      await editor.getByLabel('目标量', { exact: true }).fill('10');
      await editor.getByLabel('单位', { exact: true }).fill('个');
      await shoot('plan-new');
      await editor.getByRole('button', { name: '创建计划' }).click();
      await editor.waitFor({ state: 'detached' });
      await ui.planRow('背单词').getByText('已完成 0 / 目标 300 个').waitFor();
      const plan = await stored('goal', 'plans', (p) => p.name === '背单词');
      assert.deepEqual(
        [plan.record_type, plan.date_type, plan.repeat_type, plan.target_amount, plan.unit, plan.start_date, plan.end_date],
        ['QUANTIFIED', 'DATE_RANGE', 'DAILY', 10, '个', new Date(2026, 5, 1).getTime(), new Date(2026, 5, 30).getTime()],
      );
    });

    await step('a second plan linked to the todo', async () => {
      const editor = await ui.openNewPlan('默认计划组');
      await editor.getByPlaceholder('给计划起个名字').fill('周报按时交');
      await editor.getByRole('tab', { name: '关联' }).click();
      await ui.choose(editor, '关联方式', '待办完成状态');
      await ui.choose(editor, '关联待办', '写周报');
      await editor.getByRole('button', { name: '创建计划' }).click();
      await editor.waitFor({ state: 'detached' });
      await ui.planRow('周报按时交').waitFor();
      const todo = await stored('todo', 'todos', (t) => t.title === '写周报' || t.name === '写周报');
      const plan = await stored('goal', 'plans', (p) => p.name === '周报按时交');
      assert.deepEqual([plan.record_type, plan.linked_entity_type, plan.linked_entity_id, plan.has_target_amount], ['LINKED_TODO', 'todo', todo.id, false]);
      assert.match(await page.getByTestId('tasks-page').textContent(), /目标清单 · 1 个计划组 · 2 项计划/);
    });

    await step('a check-in of 25 moves the plan, the goal ring and the plan pane', async () => {
      await ui.planRow('背单词').getByRole('button', { name: '输入完成量：背单词' }).click();
      const dialog = await ui.opened('记录计划');
      await dialog.getByLabel('完成量', { exact: true }).fill('25');
      await shoot('plan-check-in');
      await dialog.getByRole('button', { name: '保存记录' }).click();
      await dialog.waitFor({ state: 'detached' });
      // Today's 10 are reached: the plan moves under the done ones of its group.
      await ui.column('默认计划组').getByRole('button', { name: '已完成计划（1）' }).click();
      await ui.planRow('背单词').getByText('今日已达标').waitFor();
      await ui.planRow('背单词').getByText('已完成 25 / 目标 300 个').waitFor();
      await ui.overview.getByText('8%').waitFor();
      const saved = await stored('goal', 'plan_completion_records', (r) => r.completed_amount === 25);
      assert.equal(saved.date.slice(0, 10), '2026-06-11');
      await ui.planRow('背单词').click();
      const pane = ui.planPane;
      await pane.getByText('第11天,37%').waitFor();
      const text = await pane.textContent();
      for (const part of ['实际完成量25 个', '计划完成量110 个', '总量300 个', '8.3%', '共30天，剩余19天', '拖慢']) assert.ok(text.includes(part), part);
      await page.getByText('考研 · 计划详情').waitFor();
      await shoot('plan-pane');
      await pane.locator('[data-section="history"] li', { hasText: '完成量: 25个' }).waitFor();
      await page.getByRole('tab', { name: '执行情况' }).click();
      await pane.getByTestId('plan-daily-bars').getByText('6/11').waitFor();
      await shoot('plan-pane-status');
    });

    await step('a record edited in the pane recounts the plan', async () => {
      await page.getByRole('tab', { name: '执行历史' }).click();
      await ui.planPane.locator('[data-section="history"] li', { hasText: '完成量: 25个' }).click();
      const dialog = await ui.opened('修改记录');
      await dialog.getByLabel('完成量', { exact: true }).fill('30');
      await dialog.getByRole('button', { name: '确认' }).click();
      await dialog.waitFor({ state: 'detached' });
      await ui.planPane.getByText('实际完成量30 个').waitFor();
      await stored('goal', 'plans', (p) => p.name === '背单词' && p.total_completed_count === 30);
      await page.keyboard.press('Escape');
      await ui.planPane.waitFor({ state: 'detached' });
      await ui.planRow('背单词').getByText('已完成 30 / 目标 300 个').waitFor();
    });

    await step('the goal page and the panes in the dark scheme', async () => {
      await page.getByRole('button', { name: '切换到深色模式' }).click();
      await shoot('goal-page-dark');
      await ui.planRow('背单词').click();
      await ui.planPane.getByText('第11天,37%').waitFor();
      await shoot('plan-pane-dark');
      await page.keyboard.press('Escape');
      await ui.listButton('纪念日').click();
      await ui.countdownCard('中秋').click();
      await ui.countdownPane.waitFor();
      await shoot('countdown-pane-dark');
      await page.getByRole('button', { name: '切换到浅色模式' }).click();
      await ui.listButton('考研').click();
      await shoot('goal-page');
      assert.deepEqual(outside, []);
    });
  } finally {
    await context.close();
    await service.stop();
  }
}

await finishSuite(main, { cases, report, suite: 'e2e-browser-goals', setUp: 'goals' });
