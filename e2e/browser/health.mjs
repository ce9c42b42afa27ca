// Browser route, end to end: the health cards of a normal list in Chromium against a fresh
// kavro_service that serves the build's web app. A new user makes a list, adds a water card and
// records with a quick button and the amount dialog (a bad amount is refused), adds a weight
// card with a target and records a weight, records a night and a nap on the sleep card and reads
// the pane's tabs, and sets up a cycle card, records a day with a symptom and reads the ring,
// calendar and analysis. The page runs on a clock started at a fixed local time. Screens of
// every card and pane, light and dark, at the main window's minimum size.
// Usage: node e2e/browser/health.mjs BUILD_DIR RESULTS_DIR
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { AUTH_KEY } from './main_frame_page.mjs';
import { HealthPage } from './health_page.mjs';
import { buildApiBase, bundledFace, emailSignInRecord, finishSuite, fontsUsed, guidesSeenEntry, openProfile, startService, stepRunner, tempDir, until } from './support.mjs';

const [buildDir, results] = process.argv.slice(2);
const shots = join(results, 'screens');
await mkdir(shots, { recursive: true });
const cases = [];
const runStep = stepRunner(cases);
const report = join(results, 'e2e-browser-health.xml');
const binary = join(buildDir, 'service/kavro_service');
const webDir = join(buildDir, 'web-dist');
// A Thursday morning: last night (June 10) can be recorded after the fact, today's cannot yet.
const CLOCK_START = new Date(2026, 5, 11, 9, 30);

async function serverRows(base, token, domain, wireKey) {
  const response = await fetch(new URL(`api/${domain}/sync-download`, base), { headers: { Authorization: `Bearer ${token}` } });
  const body = await response.json();
  assert.equal(body.success, true, JSON.stringify(body));
  return body.data[wireKey] ?? [];
}

async function main() {
  const { base, port } = await buildApiBase(buildDir);
  if (!existsSync(binary) || !existsSync(join(webDir, 'index.html'))) {
    cases.push({ name: 'health', seconds: 0, skipped: `kavro_service or the web build missing in ${buildDir}` });
    return;
  }
  if (port === null) {
    cases.push({ name: 'health', seconds: 0, skipped: `the build talks to ${base}, not to a service on this machine` });
    return;
  }
  const service = await startService(binary, { dataDir: await tempDir('kavro-e2e-health-'), corsOrigin: base.slice(0, -1), port, webDir });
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
  const ui = new HealthPage(page);
  const shoot = async (name) => {
    await ui.settled();
    await page.screenshot({ path: join(shots, `chromium-health-${name}.png`) });
  };
  let failures = 0;
  const step = (name, body) =>
    runStep(name, async () => {
      try {
        await body();
      } catch (error) {
        failures += 1;
        await page.screenshot({ path: join(shots, `chromium-health-failed-${failures}.png`) }).catch(() => undefined);
        throw error;
      }
    });
  const record = await emailSignInRecord(base, 'health@kavro.test');
  const rows = (domain, key) => serverRows(base, record.token, domain, key);
  const stored = (domain, key, match) => until(`a stored ${key} row`, async () => (await rows(domain, key)).find(match));
  const pane = ui.pane();
  try {
    await step('a new user makes a normal list from the tasks page', async () => {
      await page.goto(new URL('app/tasks', base).href, { timeout: 60_000 });
      // Past the interface guides: they are not what this suite drives.
      await page.evaluate((entries) => entries.forEach(([key, value]) => localStorage.setItem(key, value)), [[AUTH_KEY, JSON.stringify(record)], guidesSeenEntry(record.user)]);
      await page.reload({ timeout: 60_000 });
      await page.getByRole('button', { name: '新建清单' }).waitFor({ timeout: 60_000 });
      const dialog = await ui.openNewList();
      await dialog.getByRole('radio', { name: /普通清单/ }).click();
      await dialog.getByLabel('清单名称').fill('健康');
      await ui.saveList(dialog);
      await ui.listButton('健康').and(page.locator('[data-selected="true"]')).waitFor();
    });

    await step('a water card: a quick button, the amount dialog refusing 6000 ml, and the pane', async () => {
      await ui.create('喝水卡片');
      const editor = await ui.opened('添加喝水卡片');
      await editor.getByLabel('卡片标题').fill('每天喝水');
      await ui.confirm(editor, '保存');
      const card = ui.card('water');
      await card.getByText('还差 1800ml').waitFor();
      const goal = await stored('water', 'water_goals', (r) => r.card_title === '每天喝水');
      assert.deepEqual([goal.daily_goal, goal.quick_amount1, goal.quick_amount2, goal.quick_amount3], [1800, 100, 250, 500]);
      await card.getByRole('button', { name: '+250ml' }).click();
      await card.getByText('还差 1550ml').waitFor();
      await card.getByRole('button', { name: '自定义' }).click();
      const amount = await ui.opened('记录喝水');
      await amount.getByLabel('数值（ml）').fill('6000');
      await amount.getByRole('button', { name: /^确\s*定$/ }).click();
      await amount.getByText('单次水量不能超过 5000 ml').waitFor();
      await amount.getByLabel('数值（ml）').fill('300');
      await amount.getByLabel('数值（ml）').press('Enter');
      await amount.waitFor({ state: 'detached' });
      await card.getByText('还差 1250ml').waitFor();
      await until('two water records', async () => ((await rows('water', 'water_records')).length === 2 ? true : null));
      assert.deepEqual((await rows('water', 'water_records')).map((r) => r.amount).sort(), [250, 300]);
      await shoot('water-card');
      await card.click();
      await pane.getByText('还需喝 1250 ml').waitFor();
      assert.equal(await pane.getByText('31%').count(), 1);
      await pane.getByRole('button', { name: '+ 500 ml' }).click();
      await pane.getByText('还需喝 750 ml').waitFor();
      await pane.getByRole('button', { name: /6月11日 1050 毫升/ }).waitFor();
      await shoot('water-pane');
      await pane.getByRole('tab', { name: '近 30 天' }).click();
      await pane.getByText(/合计 1050 ml · 日均 35 ml · 达标 0 天/).waitFor();
    });

    await step('a weight card with a target: a weight stored to one decimal, the overview and the trend', async () => {
      await ui.create('体重卡片');
      const editor = await ui.opened('添加体重卡片');
      await editor.getByLabel('卡片标题').fill('减重计划');
      await editor.getByRole('switch', { name: '启用目标体重' }).click();
      await editor.getByLabel('目标体重（kg）').fill('60');
      await ui.confirm(editor, '保存');
      const card = ui.card('weight');
      await card.getByText('记录后展示近 7 次趋势').waitFor();
      await card.getByRole('button', { name: '+ 记录体重' }).click();
      const amount = await ui.opened('记录体重');
      await amount.getByLabel('数值（kg）').fill('65.44');
      await amount.getByRole('button', { name: /^确\s*定$/ }).click();
      await amount.waitFor({ state: 'detached' });
      await card.getByText('65.4', { exact: true }).first().waitFor();
      const saved = await stored('weight', 'weight_records', () => true);
      assert.equal(saved.weight, 65.4);
      await card.getByText(/BMI 22\.6 · 正常 · 目标 60 公斤/).waitFor();
      await shoot('weight-card');
      await card.click();
      await pane.getByText('距目标还有 5.4 kg').waitFor();
      await pane.getByRole('region', { name: '统计数据' }).getByText('记录次数').waitFor();
      await shoot('weight-pane');
      await pane.getByRole('tab', { name: '趋势' }).click();
      await pane.locator('[data-chart="line"]').waitFor();
      await pane.getByText(/平均 65\.4 kg · 目标 60 kg/).waitFor();
      await shoot('weight-trend');
    });

    await step('a sleep card: last night recorded after the fact, a nap, and the pane\'s tabs', async () => {
      await ui.create('起床睡觉');
      const editor = await ui.opened('添加起床睡觉卡片');
      await ui.confirm(editor, '保存');
      const card = ui.card('sleep');
      await card.getByText('起床睡觉打卡').waitFor();
      await card.click();
      await pane.getByText('暂无完整记录').waitFor();
      await pane.getByRole('button', { name: '6月10日' }).click();
      await pane.getByText('6月10日 睡眠记录').waitFor();
      await pane.getByRole('button', { name: '补记睡觉' }).click();
      let dialog = await ui.opened('补记6月10日睡觉时间');
      await dialog.getByText('可选时段：20:00–次日04:00').waitFor();
      await dialog.getByRole('button', { name: /^确\s*定$/ }).click();
      await dialog.waitFor({ state: 'detached' });
      await pane.getByText('睡觉打卡', { exact: true }).waitFor();
      await pane.getByRole('button', { name: '补记起床' }).click();
      dialog = await ui.opened('补记6月10日起床时间');
      await dialog.getByRole('button', { name: /^确\s*定$/ }).click();
      await dialog.waitFor({ state: 'detached' });
      await pane.getByText('9小时').first().waitFor();
      const records = await until('two sleep records', async () => {
        const list = await rows('sleep', 'sleep_records');
        return list.length === 2 ? list : null;
      });
      assert.deepEqual(records.map((r) => [r.cycle_date, r.record_type, r.source]).sort(), [['2026-06-10', 'SLEEP', 'MANUAL'], ['2026-06-10', 'WAKE', 'MANUAL']]);
      await pane.getByRole('button', { name: '补记午睡' }).click();
      const nap = await ui.opened('午睡时段');
      await nap.getByText('午休 30分钟').waitFor();
      await ui.confirm(nap, '保存');
      await stored('sleep', 'sleep_naps', (r) => r.end_time - r.start_time === 30 * 60_000);
      await shoot('sleep-pane');
      await pane.getByRole('tab', { name: '作息时间' }).click();
      await pane.getByText('平均入睡').waitFor();
      // One night, asleep at the window's start and up at its start: 20:00 and 05:00.
      assert.match(await pane.getByRole('region', { name: '作息时间' }).textContent(), /20:00平均入睡05:00平均起床/);
      await pane.getByText('每日午睡区间').waitFor();
      await shoot('sleep-schedule');
      await pane.getByRole('tab', { name: '睡眠时长' }).click();
      await pane.getByText('参考 7–9 小时').waitFor();
      await pane.getByText('1 次', { exact: true }).waitFor();
      await shoot('sleep-duration');
      await shoot('sleep-card');
    });

    await step('a cycle card: set up, a day with a start and a symptom, the ring, calendar and analysis', async () => {
      await ui.create('生理期');
      const setup = page.getByRole('dialog', { name: '新建生理期卡片' });
      await setup.getByLabel('卡片名称').fill('');
      await setup.getByRole('button', { name: '完成' }).click();
      await setup.getByText('请输入卡片名称').waitFor();
      await setup.getByLabel('卡片名称').fill('我的周期');
      await setup.getByRole('button', { name: '完成' }).click();
      await setup.waitFor({ state: 'detached' });
      await stored('period', 'settings', (r) => r.data?.name === '我的周期');
      const card = ui.card('period');
      await card.getByText('点击设置').waitFor();
      await pane.getByText('经期 · 排卵期 · 排卵日').waitFor();
      await pane.getByRole('button', { name: '记录', exact: true }).first().click();
      const sheet = page.getByRole('dialog', { name: '我的周期' });
      await sheet.getByRole('button', { name: '是' }).first().click();
      await sheet.getByRole('tab', { name: '症状' }).click();
      await sheet.getByRole('button', { name: '头疼' }).click();
      await sheet.getByRole('tab', { name: '常用功能' }).click();
      await sheet.getByLabel('日志').fill('有点累');
      await page.keyboard.press('Escape');
      await sheet.waitFor({ state: 'detached' });
      const day = await until('the recorded day', async () => {
        const list = await rows('period', 'records');
        const found = list.find((r) => r.record_date === '2026-06-11');
        return found && found.data.journal === '有点累' ? found : null;
      });
      assert.deepEqual([day.data.isStart, day.data.head], [true, [0]]);
      await card.getByText('月经').waitFor();
      assert.match(await card.textContent(), /第1天/);
      await pane.getByRole('button', { name: '6月11日，经期' }).waitFor();
      await pane.getByRole('button', { name: '7月9日，预测经期' }).count();
      await pane.getByText('月经开始').waitFor();
      await pane.getByRole('region', { name: '症状' }).getByText('头疼').waitFor();
      // The day counts are drawn in the bundled rounded face (bold: the heavier of its two files).
      assert.deepEqual(await bundledFace(page, 'Kavro Period Numbers', 'bold', '0123456789'), { faces: 2, loaded: 1, ready: true });
      assert.deepEqual(await fontsUsed(page, '[class*="_countdown_"] b, [class*="_numbers_"]'), ['Fredoka Light SemiBold']);
      await shoot('period-pane');
      await shoot('period-card');
    });

    await step('every card and pane in the dark scheme', async () => {
      await page.getByRole('button', { name: '切换到深色模式' }).click();
      for (const kind of ['water', 'weight', 'sleep', 'period']) {
        await ui.card(kind).click();
        await shoot(`${kind}-dark`);
      }
      await page.getByRole('button', { name: '切换到浅色模式' }).click();
      assert.deepEqual(outside, []);
    });
  } finally {
    await context.close();
    await service.stop();
  }
}

await finishSuite(main, { cases, report, suite: 'e2e-browser-health', setUp: 'health' });
