// The today page and the review page in Chromium, end to end against a fresh kavro_service that
// serves the build's web app and holds a day another device wrote: the program starts on 今天
// with the user's todos, an event, a plan and a countdown; a todo is ticked and the plan checked
// in from there; each kind of item's detail opens; the review page goes through every view and a
// month forward and back. Screens light and dark at the main window's smallest size.
// Usage: node e2e/browser/today_flow.mjs BUILD_DIR RESULTS_DIR
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { MainFramePage } from './main_frame_page.mjs';
import { ReviewPage, seedToday, TODAY, TodayPage } from './today_page.mjs';
import { buildApiBase, emailSignInRecord, finishSuite, openProfile, serviceAs, startService, stepRunner, tempDir, until } from './support.mjs';

const [buildDir, results] = process.argv.slice(2);
const shots = process.env.KAVRO_SHOTS_DIR ?? join(results, 'screens');
await mkdir(shots, { recursive: true });
await mkdir(results, { recursive: true });
const cases = [];
const step = stepRunner(cases);
const report = join(results, 'e2e-browser-today.xml');
const binary = join(buildDir, 'service/kavro_service');
const webDir = join(buildDir, 'web-dist');

async function main() {
  const { base, port } = await buildApiBase(buildDir);
  if (!existsSync(binary) || !existsSync(join(webDir, 'index.html'))) {
    cases.push({ name: 'today page', seconds: 0, skipped: `kavro_service or the web build missing in ${buildDir}` });
    return;
  }
  if (port === null) {
    cases.push({ name: 'today page', seconds: 0, skipped: `the build talks to ${base}, not to a service on this machine` });
    return;
  }
  const service = await startService(binary, { dataDir: await tempDir('kavro-e2e-today-'), corsOrigin: base.slice(0, -1), port, webDir });
  const { context, page } = await openProfile();
  const outside = [];
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(base)) return route.continue();
    outside.push(url);
    return route.abort();
  });
  await page.setViewportSize({ width: 1080, height: 720 });
  const app = new MainFramePage(page, base);
  const today = new TodayPage(page);
  const review = new ReviewPage(page);
  const record = await emailSignInRecord(base, 'today@kavro.test');
  const rows = async (domain, key) => (await serviceAs(base, record.token, `api/${domain}/sync-download`))[key];
  const scheme = async (dark) => {
    const current = await page.evaluate(() => document.body.dataset.colorScheme);
    if ((current === 'dark') === dark) return;
    await page.getByRole('button', { name: dark ? '切换到深色模式' : '切换到浅色模式' }).click();
    await page.waitForFunction((d) => document.body.dataset.colorScheme === (d ? 'dark' : 'light'), dark);
  };
  const shootBoth = async (name) => {
    await page.screenshot({ path: join(shots, `chromium-${name}-light.png`) });
    await scheme(true);
    await page.screenshot({ path: join(shots, `chromium-${name}-dark.png`) });
    await scheme(false);
  };

  try {
    await step('the program starts on 今天 with the day another device wrote', async () => {
      await seedToday(base, record.token);
      await app.goto('/login');
      await app.storeSignIn(record);
      await app.waitForPath('/app/today');
      await today.todo(TODAY.todos.report).waitFor();
      for (const row of [today.todo(TODAY.todos.rent), today.todo(TODAY.todos.words), today.plan(TODAY.plan), today.event(TODAY.event), today.countdown(TODAY.countdown)]) {
        assert.equal(await row.count(), 1);
      }
      assert.match(await today.root().getByRole('heading', { name: /已逾期/ }).textContent(), /1 项/);
      // This morning's record and session both count towards the goal of 3.
      assert.match(await today.event(TODAY.event).textContent(), /2 \/ 3 次/);
      assert.match(await today.countdown(TODAY.countdown).textContent(), /还有10天/);
      await shootBoth('today');
    });

    await step('a todo ticked and the plan checked in from the today page reach the service', async () => {
      await today.todo(TODAY.todos.report).getByRole('checkbox').click();
      await today.todo(TODAY.todos.report).waitFor({ state: 'detached' });
      await today.plan(TODAY.plan).getByRole('button', { name: '添加计划记录' }).click();
      const dialog = page.getByRole('dialog', { name: '记录计划' });
      await dialog.getByRole('button', { name: '保存记录' }).click();
      await dialog.waitFor({ state: 'detached' });
      await page.waitForFunction(() => document.querySelector('[data-testid="today-plan"]')?.getAttribute('data-complete') === 'true');
      await until('the tick and the check-in on the service', async () => {
        const todos = await rows('todo', 'todos');
        const records = await rows('goal', 'plan_completion_records');
        return todos.find((t) => t.id === 't-report')?.is_completed === true && records.some((r) => r.plan_id === 'p-read' && r.status === 'active');
      });
      await page.getByRole('button', { name: /今天已完成/ }).click();
      assert.match(await page.getByRole('button', { name: /今天已完成/ }).textContent(), /今天已完成\s*2\s*项/);
    });

    await step('each kind of item opens its detail in the drawer', async () => {
      await today.openAndClose(today.todo(TODAY.todos.rent), '待办详情');
      await today.openAndClose(today.plan(TODAY.plan).getByRole('button', { name: TODAY.plan, exact: true }), '计划详情');
      await today.openAndClose(today.event(TODAY.event).getByRole('button', { name: TODAY.event, exact: true }), '事件详情');
      await today.openAndClose(today.countdown(TODAY.countdown), '倒数日详情');
      for (const dark of [false, true]) {
        await scheme(dark);
        await today.todo(TODAY.todos.rent).click();
        await today.drawer('待办详情').waitFor();
        await page.screenshot({ path: join(shots, `chromium-today-todo-pane-${dark ? 'dark' : 'light'}.png`) });
        await page.keyboard.press('Escape');
        await today.drawer('待办详情').waitFor({ state: 'detached' });
      }
      await scheme(false);
    });

    await step('the review page goes through every view and a month forward and back', async () => {
      await app.railButton('回顾').click();
      await app.waitForPath('/app/view');
      for (const [label, view] of [['列表', 'list'], ['时间线', 'timeline'], ['日', 'day'], ['周', 'week'], ['月', 'month']]) {
        await review.mode(label);
        await review.waitForView(view);
        await review.root().getByText(TODAY.event).first().waitFor();
        await shootBoth(`view-${view}`);
      }
      const now = new Date();
      const label = (d) => `${d.getFullYear()}年${d.getMonth() + 1}月`;
      assert.equal(await review.dateLabel(), label(now));
      await review.root().getByRole('button', { name: '下一段' }).click();
      assert.equal(await review.dateLabel(), label(new Date(now.getFullYear(), now.getMonth() + 1, 1)));
      await review.root().getByRole('button', { name: '上一段' }).click();
      assert.equal(await review.dateLabel(), label(now));
      // An event record's chip opens its popup.
      await review.root().locator('[data-entry-type="event"]').first().click();
      await page.getByRole('dialog', { name: '事件记录详情' }).waitFor();
      await page.keyboard.press('Escape');
      await page.getByRole('dialog', { name: '事件记录详情' }).waitFor({ state: 'detached' });
      assert.deepEqual(outside, []);
    });
  } finally {
    await context.close();
    await service.stop();
  }
}

await finishSuite(main, { cases, report, suite: 'e2e-browser-today', setUp: 'today page' });
