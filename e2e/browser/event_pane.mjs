// Browser route, end to end: a normal list as a working journal, in the real app the service
// serves, signed in to a fresh kavro_service that holds what another device recorded. A user
// selects an event with records and focus sessions, reads each tab of its pane, adds a record from
// the floating button, edits and deletes one from its context menu, changes the timeline display,
// scrolls a long timeline to its end, sets and clears a push reminder, archives
// the event, and moves another event to another list. Screens of each tab and chart, light and
// dark, at the main window's smallest size.
// Usage: node e2e/browser/event_pane.mjs BUILD_DIR RESULTS_DIR
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { MainFramePage } from './main_frame_page.mjs';
import { EventPanePage } from './event_pane_page.mjs';
import { StatsPage } from './stats_page.mjs';
import { JOURNAL, localTime, seedEventJournal, serviceReminder, serviceRows } from './event_fixture.mjs';
import { buildApiBase, emailSignInRecord, finishSuite, openProfile, startService, stepRunner, tempDir } from './support.mjs';

const [buildDir, results] = process.argv.slice(2);
const shots = join(results, 'screens');
await mkdir(shots, { recursive: true });
const cases = [];
const step = stepRunner(cases);
const report = join(results, 'e2e-browser-event-pane.xml');
const binary = join(buildDir, 'service/kavro_service');
const webDir = join(buildDir, 'web-dist');
const { names, events } = JOURNAL;

async function main() {
  const { base, port } = await buildApiBase(buildDir);
  if (!existsSync(binary) || !existsSync(join(webDir, 'index.html'))) {
    cases.push({ name: 'event pane', seconds: 0, skipped: `kavro_service or the web build missing in ${buildDir}` });
    return;
  }
  if (port === null) {
    cases.push({ name: 'event pane', seconds: 0, skipped: `the build talks to ${base}, not to a service on this machine` });
    return;
  }
  const service = await startService(binary, { dataDir: await tempDir('kavro-e2e-event-pane-'), corsOrigin: base.slice(0, -1), port, webDir });
  const { context, page } = await openProfile();
  const outside = [];
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(base)) return route.continue();
    outside.push(url);
    return route.abort();
  });
  // The main window's smallest size.
  await page.setViewportSize({ width: 1080, height: 720 });
  const app = new MainFramePage(page, base);
  const ui = new EventPanePage(page);
  const record = await emailSignInRecord(base, 'journal@kavro.test');
  const rows = async (domain, key) => serviceRows(base, record.token, domain, key);
  const until = async (what, probe, ms = 10_000) => {
    const end = Date.now() + ms;
    for (;;) {
      if (await probe()) return;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await page.waitForTimeout(100);
    }
  };
  const scheme = async (dark) => {
    const current = await page.evaluate(() => document.body.dataset.colorScheme);
    if ((current === 'dark') === dark) return;
    await page.getByRole('button', { name: dark ? '切换到深色模式' : '切换到浅色模式' }).click();
    await page.waitForFunction((d) => document.body.dataset.colorScheme === (d ? 'dark' : 'light'), dark);
  };
  /** The same screen light and dark. */
  const shootBoth = async (name) => {
    await ui.shoot(join(shots, `chromium-${name}-light.png`));
    await scheme(true);
    await ui.shoot(join(shots, `chromium-${name}-dark.png`));
    await scheme(false);
  };
  const scrollPane = (selector, nth = 0) => ui.pane().locator(selector).nth(nth).evaluate((el) => el.scrollIntoView({ block: 'center' }));

  try {
    await step('the journal another device wrote reaches the tasks page', async () => {
      await seedEventJournal(base, record.token);
      await app.goto('/login');
      await app.storeSignIn(record);
      await app.railButton('事项').click();
      await app.waitForPath('/app/tasks');
      await ui.openList(names.life);
      await ui.card(names.lunch).waitFor();
      assert.match(await page.getByTestId('event-detail-column').textContent(), /未选择卡片/);
      // The action button follows each event's mode; an event whose focus is on and set to focus offers it.
      assert.equal(await ui.card(names.run).getByRole('button', { name: '快速记录' }).count(), 1);
      assert.equal(await ui.card(names.read).getByRole('button', { name: '进入专注' }).count(), 1);
      assert.equal(await ui.card(names.lunch).getByRole('button', { name: '新建记录' }).count(), 1);
    });

    await step('selecting the event opens its pane on the timeline, newest first, with its records and sessions', async () => {
      await ui.selectEvent(names.lunch);
      assert.equal(await ui.subtitle(), '7 次记录 · 3 次专注');
      assert.deepEqual(await ui.tabs(), ['时间线', '日历', '事件统计', '专注统计']);
      await ui.timeline().getByText('此刻').waitFor();
      await ui.entry('牛肉面').waitFor();
      assert.match(await ui.entry('一口气把面吃完了').textContent(), /专注.*09:00 - 09:50.*50min.*🤩.*专注感悟: 一口气把面吃完了/);
      await shootBoth('event-pane-timeline');
    });

    await step('a record opens its popup with the linked session; a session its popup with the linked record', async () => {
      await ui.entry('牛肉面').click();
      const popup = ui.popup('事件记录详情');
      await popup.waitFor();
      assert.match(await popup.textContent(), /关联专注.*09:00 - 09:50/);
      assert.match(await popup.textContent(), /餐厅面馆/);
      await ui.shoot(join(shots, 'chromium-event-pane-record-popup.png'));
      await page.keyboard.press('Escape');
      await popup.waitFor({ state: 'detached' });
      // Escape closed only the popup: the pane is still there.
      await ui.pane().getByRole('heading', { name: names.lunch }).waitFor();
      await ui.entry('一口气把面吃完了').click();
      assert.match(await ui.popup('专注记录详情').textContent(), /已关联 1 条事件记录/);
      await page.keyboard.press('Escape');
    });

    await step('the calendar marks the days with entries and lists the chosen day on an axis', async () => {
      await ui.tab('日历');
      const today = new Date();
      await ui.pane().getByText(`${today.getFullYear()}年${today.getMonth() + 1}月`).waitFor();
      const axis = ui.pane().getByRole('list', { name: '当日记录' });
      assert.match(await axis.textContent(), /专注时长:50分钟 🤩/);
      assert.match(await axis.textContent(), /金额:32 元/);
      await shootBoth('event-pane-calendar');
    });

    await step('the statistics show the tiles, the heatmap, the period charts and one chart per property', async () => {
      await ui.tab('事件统计');
      const tile = (label) => ui.pane().getByText(label, { exact: true }).locator('xpath=following-sibling::*[1]').textContent();
      assert.equal(await tile('累计记录次数'), '7');
      assert.equal(await tile('当前连续天数'), '4');
      assert.equal(await tile('最佳连续天数'), '4');
      await ui.pane().getByText('记录次数热力图').waitFor();
      await ui.pane().getByRole('heading', { name: /^金额\s*\(元\)$/ }).waitFor();
      await shootBoth('event-pane-stats');
      await ui.pane().getByRole('tab', { name: '周' }).click();
      await scrollPane('[data-chart="time-of-day"]');
      await shootBoth('event-pane-stats-week-strips');
      await scrollPane('[data-chart="line"]');
      await shootBoth('event-pane-chart-number-line');
      await ui.pane().getByRole('tab', { name: '柱状图' }).click();
      await scrollPane('[data-chart="bar"]', 1);
      await shootBoth('event-pane-chart-number-bar');
      await scrollPane('[data-chart="donut"]');
      await shootBoth('event-pane-chart-rating-and-pie');
      await scrollPane('[data-chart="donut"]', 1);
      await shootBoth('event-pane-chart-switch');
      await scrollPane('[role="grid"]');
      await shootBoth('event-pane-chart-images');
    });

    await step('the focus tab shows totals, the 14-day trend, day parts, moods and recent sessions', async () => {
      await ui.tab('专注统计');
      assert.equal(await ui.pane().getByText('累计专注', { exact: true }).locator('xpath=following-sibling::*[1]').textContent(), '2 小时 45 分钟');
      await ui.pane().getByText('近 14 天专注趋势').waitFor();
      await shootBoth('event-pane-focus');
      await ui.pane().getByRole('button', { name: '查看全部' }).click();
      await ui.popup('午餐的专注记录').waitFor();
      await page.keyboard.press('Escape');
      await ui.popup('午餐的专注记录').waitFor({ state: 'detached' });
    });

    await step('a record deleted from its context menu leaves the timeline and the service', async () => {
      await ui.tab('时间线');
      await ui.contextMenu(ui.entry('太咸'), '删除');
      assert.match(await ui.popup('删除记录').textContent(), /确定删除这条事件记录吗？/);
      await ui.confirm('删除记录', '删除');
      await ui.entry('太咸').waitFor({ state: 'detached' });
      assert.equal(await ui.subtitle(), '6 次记录 · 3 次专注');
      await until('the deletion on the service', async () => (await rows('event', 'event_records')).find((r) => r.id === 'r-lunch-4')?.status === 'deleted');
    });

    await step('a record added from the floating button and edited from its context menu reaches the service', async () => {
      const lunchRecords = async () => (await rows('event', 'event_records')).filter((r) => r.event_id === events.lunch && r.status === 'active');
      await ui.pane().getByRole('button', { name: '添加事件记录' }).click();
      const editor = ui.popup('新建事件记录');
      await editor.getByLabel('金额').fill('66');
      await ui.shoot(join(shots, 'chromium-event-pane-record-new.png'));
      await editor.getByRole('button', { name: '保存记录' }).click();
      await editor.waitFor({ state: 'detached' });
      await ui.entry('金额:66 元').waitFor();
      assert.equal(await ui.subtitle(), '7 次记录 · 3 次专注');
      let added = null;
      await until('the new record on the service', async () => {
        added = (await lunchRecords()).find((r) => JSON.parse(r.property_values)['p-amount'] === '66');
        return Boolean(added);
      });
      await ui.contextMenu(ui.entry('金额:66 元'), '编辑');
      const edit = ui.popup('编辑事件记录');
      await edit.getByLabel('金额').fill('68');
      await edit.getByRole('button', { name: '保存修改' }).click();
      await edit.waitFor({ state: 'detached' });
      await ui.entry('金额:68 元').waitFor();
      assert.equal(await ui.subtitle(), '7 次记录 · 3 次专注');
      await until('the edit on the service', async () => {
        const row = (await lunchRecords()).find((r) => r.id === added.id);
        return JSON.parse(row.property_values)['p-amount'] === '68';
      });
    });

    await step('the compact timeline shows only the chosen property, which the event keeps on the service', async () => {
      await ui.pane().getByRole('button', { name: '时间线显示设置' }).click();
      const dialog = ui.popup('时间线显示设置');
      await dialog.getByRole('tab', { name: '简洁' }).click();
      await dialog.getByRole('radio', { name: '备注' }).click();
      await ui.shoot(join(shots, 'chromium-event-pane-display-settings.png'));
      await dialog.getByRole('button', { name: '确认' }).click();
      await dialog.waitFor({ state: 'detached' });
      assert.equal(await ui.timeline().getByText('金额:').count(), 0);
      await ui.timeline().getByText('备注:').first().waitFor();
      await until('the property stored in the event', async () => {
        const lunch = (await rows('event', 'event_items')).find((e) => e.id === events.lunch);
        return JSON.parse(lunch.extra_info).timelineDisplayPropertyId === 'p-note';
      });
      await ui.shoot(join(shots, 'chromium-event-pane-timeline-compact.png'));
    });

    await step('a reminder is set on the service and switched off again', async () => {
      await ui.paneMenu('提醒设置');
      const sheet = ui.popup('提醒设置');
      await sheet.getByText('每天 09:00 · 提醒由服务器推送到已登录的手机').waitFor();
      for (const day of ['六', '日']) await sheet.getByRole('button', { name: day, exact: true }).click();
      await sheet.getByText('每周一、二、三、四、五 09:00').waitFor();
      await ui.shoot(join(shots, 'chromium-event-pane-reminder-light.png'));
      await sheet.getByRole('button', { name: '保存', exact: true }).click();
      await ui.toast('提醒已保存');
      await sheet.waitFor({ state: 'detached' });
      const saved = await serviceReminder(base, record.token, events.lunch);
      assert.deepEqual(saved.weekDays, [1, 2, 3, 4, 5]);
      assert.deepEqual(saved.times, [{ hour: 9, minute: 0, enabled: true }]);
      // Opened again (dark this time), the dialog shows what the service holds.
      await scheme(true);
      await ui.paneMenu('提醒设置');
      await sheet.getByText('每周一、二、三、四、五 09:00').waitFor();
      await ui.shoot(join(shots, 'chromium-event-pane-reminder-dark.png'));
      await sheet.getByRole('button', { name: '关闭提醒' }).click();
      await ui.toast('已关闭提醒');
      await scheme(false);
      assert.deepEqual((await serviceReminder(base, record.token, events.lunch)).times, []);
    });

    await step('a narrow content shows the pane as a drawer, and Escape closes only the top layer', async () => {
      const handle = page.getByRole('separator', { name: '调整侧栏宽度' });
      const box = await handle.boundingBox();
      await page.mouse.move(box.x + 2, box.y + 200);
      await page.mouse.down();
      await page.mouse.move(box.x + 300, box.y + 200, { steps: 6 });
      await page.mouse.up();
      await page.getByRole('dialog', { name: '卡片详情' }).waitFor();
      await ui.pane().getByRole('heading', { name: names.lunch }).waitFor();
      await ui.shoot(join(shots, 'chromium-event-pane-drawer-light.png'));
      await ui.contextMenu(ui.entry('牛肉面'), '显示详情');
      await ui.popup('事件记录详情').waitFor();
      await page.keyboard.press('Escape');
      await ui.popup('事件记录详情').waitFor({ state: 'detached' });
      assert.equal(await page.getByRole('dialog', { name: '卡片详情' }).count(), 1);
      await page.keyboard.press('Escape');
      await page.getByRole('dialog', { name: '卡片详情' }).waitFor({ state: 'detached' });
      // The drawer's backdrop covers the scheme button: dark first, then the drawer again.
      await scheme(true);
      await ui.selectEvent(names.lunch);
      await ui.shoot(join(shots, 'chromium-event-pane-drawer-dark.png'));
      await page.keyboard.press('Escape');
      await page.getByRole('dialog', { name: '卡片详情' }).waitFor({ state: 'detached' });
      await scheme(false);
      const back = await handle.boundingBox();
      await page.mouse.move(back.x + 2, back.y + 200);
      await page.mouse.down();
      await page.mouse.move(back.x - 300, back.y + 200, { steps: 6 });
      await page.mouse.up();
      await page.getByTestId('event-detail-column').waitFor();
    });

    await step('a long history is drawn a window of rows at a time and scrolls down to its oldest day', async () => {
      await ui.selectEvent(names.read);
      assert.equal(await ui.subtitle(), `${JOURNAL.readingDays} 次记录 · 0 次专注`);
      const drawn = () => ui.timeline().locator('[data-entry-kind]').count();
      assert.equal(await ui.timeline().getAttribute('data-windowed'), 'true');
      assert.ok((await drawn()) < 40, `drew ${await drawn()} of ${JOURNAL.readingDays} rows`);
      const oldest = new Date(localTime(JOURNAL.readingDays));
      const oldestLabel = `${String(oldest.getMonth() + 1).padStart(2, '0')}/${String(oldest.getDate()).padStart(2, '0')}`;
      // Rows are measured as they come into view, so the end moves while scrolling there.
      await until('the oldest day at the end of the timeline', async () => {
        await ui.timeline().evaluate((el) => {
          let body = el.parentElement;
          while (getComputedStyle(body).overflowY !== 'auto') body = body.parentElement;
          body.scrollTop = body.scrollHeight;
        });
        return (await ui.pane().getByText('已加载全部记录').isVisible()) && (await ui.timeline().getByText(new RegExp(`^${oldestLabel} `)).count()) === 1;
      });
      assert.ok((await drawn()) < 40, `drew ${await drawn()} rows at the end`);
      await ui.shoot(join(shots, 'chromium-event-pane-timeline-long-end.png'));
    });

    await step('archiving from the pane menu asks first, closes the pane and hides the card', async () => {
      await ui.selectEvent(names.run);
      assert.deepEqual(await ui.tabs(), ['时间线', '日历', '事件统计']);
      await ui.paneMenu('归档');
      assert.match(await ui.popup('归档事件').textContent(), /确定归档事件「跑步」吗？/);
      await ui.confirm('归档事件', '归档');
      await ui.card(names.run).waitFor({ state: 'detached' });
      assert.match(await page.getByTestId('event-detail-column').textContent(), /未选择卡片/);
      await until('the archive on the service', async () => (await rows('event', 'event_items')).find((e) => e.id === events.run)?.status === 'archived');
    });

    await step('another event moves to another list from its card menu', async () => {
      await ui.card(names.read).click({ button: 'right', position: { x: 60, y: 70 } });
      await page.getByRole('menuitem', { name: '移动到' }).click();
      await page.getByRole('menuitem', { name: names.sport }).click();
      await ui.card(names.read).waitFor({ state: 'detached' });
      await ui.openList(names.sport);
      await ui.card(names.read).waitFor();
      await until('the move on the service', async () => (await rows('event', 'event_items')).find((e) => e.id === events.read)?.task_list_id === JOURNAL.lists.sport);
      const slot = (await rows('task', 'task_items')).find((s) => s.entity_id === events.read && s.status === 'active');
      assert.equal(slot.task_list_id, JOURNAL.lists.sport);
      assert.deepEqual(outside, []);
    });

    // The statistics page over the same journal: the archived run still counts.
    const stats = new StatsPage(page);
    const dotted = (d) => `${d.getFullYear()}.${String(d.getMonth() + 1).padStart(2, '0')}`;
    await step('统计 from the rail: the event tab\'s figures, each period with its pager, and an event\'s drawer from a row and a card', async () => {
      await stats.open();
      const events = stats.content('事件统计');
      assert.equal(await stats.metric('事件个数').textContent(), '3');
      const today = new Date();
      assert.equal(await stats.periodLabel(events), dotted(today));
      assert.ok(await stats.pagerButton(events, '下一周期').isDisabled(), '"›" on the current month');
      await stats.pagerButton(events, '上一周期').click();
      assert.equal(await stats.periodLabel(events), dotted(new Date(today.getFullYear(), today.getMonth() - 1, 1)));
      await stats.pagerButton(events, '下一周期').click();
      assert.equal(await stats.periodLabel(events), dotted(today));
      await stats.period(events, '按周');
      assert.match(await stats.periodLabel(events), /^\d{4}\.\d{2}\.\d{2} - \d{4}\.\d{2}\.\d{2}$/);
      await events.locator('[data-event-cards="week"]').waitFor();
      await stats.period(events, '按年');
      assert.equal(await stats.periodLabel(events), String(today.getFullYear()));
      await events.locator('[data-event-cards="year"]').waitFor();
      await shootBoth('stats-events-year');
      await stats.period(events, '按月');
      // The reading, one record a day since long ago, leads the count rows; a row opens its event.
      await events.getByRole('button', { name: new RegExp(`^${names.read}`) }).first().click();
      await stats.drawer().waitFor();
      assert.match(await stats.drawer().textContent(), new RegExp(`${JOURNAL.readingDays} 次记录`));
      await page.keyboard.press('Escape');
      await stats.drawer().waitFor({ state: 'hidden' });
      // A card opens it from the keyboard; the drawer is shot in both schemes, switched while it is closed.
      for (const dark of [false, true]) {
        await scheme(dark);
        await events.getByRole('button', { name: names.lunch, exact: true }).press('Enter');
        await stats.drawer().waitFor();
        await ui.shoot(join(shots, `chromium-stats-events-drawer-${dark ? 'dark' : 'light'}.png`));
        await page.keyboard.press('Escape');
        await stats.drawer().waitFor({ state: 'hidden' });
      }
      await scheme(false);
      await shootBoth('stats-events');
    });

    await step('the focus and todo tabs follow the path, switch periods and step back and forward', async () => {
      await stats.tab('专注统计');
      await page.waitForURL(/\/app\/stats\/focus$/);
      const focus = stats.content('专注统计');
      // 50 minutes today, 25 yesterday, 90 four days ago.
      assert.match(await focus.textContent(), /全部专注项 · 今日 50分钟 · 累计 2小时45分钟/);
      assert.match(await focus.textContent(), /本周.*上周/);
      await stats.pagerButton(focus, '上一周期').click();
      assert.match(await focus.textContent(), /所选周.*前一周/);
      await stats.pagerButton(focus, '下一周期').click();
      assert.ok(await stats.pagerButton(focus, '下一周期').isDisabled());
      await shootBoth('stats-focus-week');
      await stats.period(focus, '按月');
      assert.match(await focus.textContent(), /月度专注对比.*本月.*上月/);
      await shootBoth('stats-focus-month');
      await stats.period(focus, '按年');
      assert.match(await focus.textContent(), new RegExp(`${new Date().getFullYear()}年专注日历|年度专注对比`));
      await shootBoth('stats-focus-year');

      await stats.tab('待办统计');
      await page.waitForURL(/\/app\/stats\/todos$/);
      const todos = stats.content('待办统计');
      const now = new Date();
      assert.equal(await stats.periodLabel(todos), `${now.getFullYear()} 年 ${now.getMonth() + 1} 月`);
      assert.ok(await stats.pagerButton(todos, '下一时间段').isDisabled());
      await todos.getByText('当前周期暂无安排截止日期的待办').waitFor();
      await stats.pagerButton(todos, '上一时间段').click();
      await todos.getByText('本期没有安排截止日期的待办').waitFor();
      await todos.getByRole('button', { name: '回到当前' }).click();
      await todos.getByRole('button', { name: '回到当前' }).waitFor({ state: 'detached' });
      await stats.period(todos, '周');
      assert.match(await stats.periodLabel(todos), /^\d{4}-\d{2}-\d{2} 至 \d{4}-\d{2}-\d{2}$/);
      await stats.period(todos, '年');
      assert.equal(await stats.periodLabel(todos), `${now.getFullYear()} 年`);
      await shootBoth('stats-todos');
      await stats.tab('事件统计');
      await page.waitForURL(/\/app\/stats$/);
      assert.deepEqual(outside, []);
    });
  } finally {
    await context.close();
    await service.stop();
  }
}

await finishSuite(main, { cases, report, suite: 'e2e-browser-event-pane', setUp: 'event pane' });
