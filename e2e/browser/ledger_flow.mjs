// The ledger in Chromium, end to end against a fresh kavro_service that serves the build's web
// app: on a normal list a user creates a book with a monthly budget from 新建, records expenses
// with the keypad and with the keyboard, an income, one expense with a photo (the browser cannot
// upload it: the record is saved without it) and one on a past day from the calendar; reorders
// and renames a category; reads every section of the pane for the month; hides the card's
// amounts. The page runs on a clock started at a fixed local time. Screens at the main window's
// minimum size, light and dark.
// Usage: node e2e/browser/ledger_flow.mjs BUILD_DIR RESULTS_DIR
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { MainFramePage } from './main_frame_page.mjs';
import { LedgerPage, seedLedgerAccount, serviceRows } from './ledger_page.mjs';
import { buildApiBase, emailSignInRecord, finishSuite, openProfile, startService, stepRunner, tempDir, until } from './support.mjs';

const [buildDir, results] = process.argv.slice(2);
const shots = join(results, 'screens');
await mkdir(shots, { recursive: true });
const cases = [];
const runStep = stepRunner(cases);
const binary = join(buildDir, 'service/kavro_service');
const webDir = join(buildDir, 'web-dist');
// Thursday 11 June 2026, 09:30: the week runs from Monday the 8th, the month has future days.
const CLOCK_START = new Date(2026, 5, 11, 9, 30);

async function main() {
  const { base, port } = await buildApiBase(buildDir);
  if (!existsSync(binary) || !existsSync(join(webDir, 'index.html')) || port === null) {
    cases.push({ name: 'ledger flow', seconds: 0, skipped: `kavro_service, the web build or a local service address missing in ${buildDir}` });
    return;
  }
  const service = await startService(binary, { dataDir: await tempDir('kavro-e2e-ledger-'), corsOrigin: base.slice(0, -1), port, webDir });
  const { context, page } = await openProfile();
  const outside = [];
  await context.route('**/*', (route) => {
    if (route.request().url().startsWith(base)) return route.continue();
    outside.push(route.request().url());
    return route.abort();
  });
  await page.clock.install({ time: CLOCK_START });
  await page.setViewportSize({ width: 1080, height: 720 });
  page.setDefaultTimeout(10_000);
  // The first load fetches the whole app from the service: seconds on a busy machine.
  page.setDefaultNavigationTimeout(30_000);
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  const app = new MainFramePage(page, base);
  const ui = new LedgerPage(page);
  const shoot = async (name) => {
    await ui.settled();
    await page.screenshot({ path: join(shots, `chromium-ledger-${name}.png`) });
  };
  const dark = async (on) => {
    await page.getByRole('button', { name: on ? '切换到深色模式' : '切换到浅色模式' }).click();
    await page.waitForFunction((d) => document.body.dataset.colorScheme === (d ? 'dark' : 'light'), on);
  };
  let failures = 0;
  const step = (name, body) =>
    runStep(name, async () => {
      try {
        await body();
      } catch (error) {
        failures += 1;
        await page.screenshot({ path: join(shots, `chromium-ledger-failed-${failures}.png`) }).catch(() => undefined);
        throw error;
      }
    });
  const record = await emailSignInRecord(base, 'ledger-user@kavro.test');
  const rows = (key) => serviceRows(base, record.token, 'ledger', key);
  const stored = (key, match) => until(`a stored ${key} row`, async () => (await rows(key)).find(match));
  let bookId = '';
  try {
    await step('a signed-in user creates a book with a monthly budget from 新建 on a normal list', async () => {
      await seedLedgerAccount(base, record.token, CLOCK_START.getTime());
      await app.goto('/app/today');
      await app.storeSignIn(record);
      await app.railButton('事项').click();
      await page.locator('[data-list-id]', { hasText: '生活' }).click();
      await (await ui.openCreateMenu()).getByRole('menuitem', { name: '记账卡片' }).click();
      const sheet = ui.dialog('新建记账卡片');
      await sheet.getByRole('button', { name: '创建' }).click();
      await sheet.getByRole('alert').filter({ hasText: '卡片不能为空哦~' }).waitFor();
      await sheet.getByLabel('卡片名称').fill('生活账本');
      await sheet.getByRole('switch', { name: '支出预算设置' }).click();
      await sheet.getByLabel('预算金额').pressSequentially('3000');
      await shoot('settings-new-light');
      await sheet.getByRole('button', { name: '创建' }).click();
      await ui.toast('记账卡片已创建');
      await ui.card('生活账本').waitFor();
      await ui.pane().getByText('记账 · 人民币').waitFor();
      const book = await stored('books', (b) => b.name === '生活账本');
      bookId = book.id;
      assert.deepEqual([book.task_list_id, book.budget_enabled, book.budget_period, book.budget_amount_minor], ['life', true, 'month', 300000]);
      await until('49 categories on the service', async () => (await rows('categories')).filter((c) => c.book_id === bookId).length === 49);
    });

    await step('expenses with the keypad and with the keyboard, an income, a photo the browser cannot send, a past day', async () => {
      await ui.pane().getByRole('button', { name: '记一笔' }).click();
      let editor = ui.dialog('记一笔');
      await ui.keys(editor, ['1', '2', '减', '加', '3']);
      assert.equal(await ui.amount(editor).textContent(), '¥12+3');
      await ui.keys(editor, ['=']);
      assert.equal(await ui.amount(editor).textContent(), '¥15');
      await editor.getByRole('button', { name: '交通', exact: true }).click();
      await shoot('editor-light');
      await ui.keys(editor, ['完成']);
      await editor.waitFor({ state: 'detached' });
      await ui.toast('保存成功');
      // The keyboard: the focus stays on the button that opened the editor.
      await ui.pane().getByRole('button', { name: '记一笔' }).click();
      editor = ui.dialog('记一笔');
      await editor.waitFor();
      await page.keyboard.type('28.88');
      assert.equal(await ui.amount(editor).textContent(), '¥28.88');
      await page.keyboard.press('Backspace');
      await page.keyboard.press('Enter');
      await editor.waitFor({ state: 'detached' });
      await ui.pane().getByRole('button', { name: '记一笔' }).click();
      editor = ui.dialog('记一笔');
      await editor.getByRole('tab', { name: '收入' }).click();
      await editor.getByLabel('备注').fill('六月工资');
      // Digits typed in the notes stay in the notes.
      await editor.getByLabel('备注').press('5');
      await editor.getByRole('button', { name: '保存再记' }).focus();
      await page.keyboard.type('8000');
      await page.keyboard.press('Enter');
      await editor.waitFor({ state: 'detached' });
      await ui.pane().getByRole('button', { name: '记一笔' }).click();
      editor = ui.dialog('记一笔');
      await editor.getByRole('button', { name: '购物', exact: true }).click();
      await ui.keys(editor, ['9', '9']);
      const picture = readFileSync(join(webDir, 'records', 'record_ref_mood_4.png'));
      await page.getByTestId('ledger-image-input').setInputFiles({ name: 'receipt.png', mimeType: 'image/png', buffer: picture });
      await editor.getByRole('button', { name: '移除图片' }).waitFor();
      await ui.keys(editor, ['完成']);
      await ui.toast('图片上传失败：浏览器版暂不支持上传图片，请在桌面端或手机上添加');
      await editor.waitFor({ state: 'detached' });
      // A future day takes no record; the 1st of the month does.
      const calendar = ui.section('记账日历');
      await calendar.getByRole('gridcell', { name: '2026-06-20' }).click();
      assert.equal(await calendar.getByRole('button', { name: '添加记录' }).isDisabled(), true);
      await calendar.getByRole('gridcell', { name: '2026-06-01' }).click();
      await calendar.getByRole('button', { name: '添加记录' }).click();
      editor = ui.dialog('记一笔');
      assert.match(await editor.getByLabel('记录时间').inputValue(), /^2026-06-01 09:3\d$/);
      await ui.keys(editor, ['3', '0', '完成']);
      await editor.waitFor({ state: 'detached' });
      const saved = await until('five records on the service', async () => {
        const all = (await rows('records')).filter((r) => r.book_id === bookId);
        return all.length === 5 ? all : null;
      });
      assert.deepEqual(
        saved.map((r) => [r.type, r.amount_minor, r.category_name, r.notes]).sort((a, b) => a[1] - b[1]),
        [['expense', 1500, '交通', ''], ['expense', 2880, '餐饮', ''], ['expense', 3000, '餐饮', ''], ['expense', 9900, '购物', ''], ['income', 800000, '工资', '六月工资5']],
      );
      assert.deepEqual(await rows('attachments'), []);
    });

    await step('a category dragged to the top and another renamed', async () => {
      await dark(true);
      await ui.pane().getByRole('button', { name: '记一笔' }).click();
      const editor = ui.dialog('记一笔');
      await editor.getByRole('button', { name: '分类管理' }).waitFor();
      await shoot('editor-dark');
      await editor.getByRole('button', { name: '分类管理' }).click();
      const manager = ui.dialog('分类管理');
      await manager.getByText('共37个类别 · 点击可修改名称，拖动调整顺序').waitFor();
      await ui.dragCategory(manager, '交通', '餐饮');
      await until('交通 first', async () => (await ui.categoryNames(manager))[0] === '交通');
      assert.deepEqual((await ui.categoryNames(manager)).slice(0, 4), ['交通', '餐饮', '购物', '日用']);
      await manager.getByRole('button', { name: '购物', exact: true }).click();
      const naming = ui.dialog('设置分类名称');
      await naming.getByLabel('分类名称').fill('网购');
      await naming.getByLabel('分类名称').press('Enter');
      await naming.waitFor({ state: 'detached' });
      await manager.getByRole('button', { name: '删除网购' }).click();
      await ui.dialog('删除分类').getByText('该分类下已有账目（1 笔），删除分类不会删除历史记录').waitFor();
      await shoot('category-delete-dark');
      await ui.dialog('删除分类').getByRole('button', { name: '取消' }).click();
      await shoot('category-manager-dark');
      await page.keyboard.press('Escape');
      await manager.waitFor({ state: 'detached' });
      assert.deepEqual(await editor.locator('[aria-label="分类"] button').evaluateAll((b) => b.slice(0, 3).map((x) => x.textContent)), ['交通', '餐饮', '网购']);
      await page.keyboard.press('Escape');
      await editor.waitFor({ state: 'detached' });
      await dark(false);
      const cats = await until('the new order on the service', async () => {
        const all = (await rows('categories')).filter((c) => c.book_id === bookId && c.type === 'expense');
        const first = all.find((c) => c.sort_index === 0);
        return first?.name === '交通' && all.some((c) => c.name === '网购') ? all : null;
      });
      assert.equal(cats.find((c) => c.category_id === 0).sort_index, 1);
    });

    await step('every section of the pane for the month', async () => {
      assert.equal(
        await ui.section('本月概览').textContent(),
        '本月支出预算设置¥172.80本月收入 ¥8000.00月结余 +¥7827.20本月预算 ¥3000.00剩余 ¥2827.20',
      );
      const calendar = ui.section('记账日历');
      await calendar.getByRole('gridcell', { name: '2026-06-11，今天，有记录' }).click();
      await calendar.getByText('结余 ¥7857.20').waitFor();
      assert.equal(await calendar.locator('[data-record-id]').count(), 3);
      await calendar.getByRole('button', { name: '查看更多' }).click();
      const day = ui.dialog('2026-06-11');
      assert.deepEqual(await day.locator('[data-record-id] > span:last-child').allTextContents(), ['\u2212¥99.00', '+¥8000.00', '\u2212¥28.80', '\u2212¥15.00']);
      await day.locator('[data-record-id]').first().click();
      const detail = ui.dialog('收支记录');
      await detail.getByText('购物').waitFor();
      await page.keyboard.press('Escape');
      await detail.waitFor({ state: 'detached' });
      await page.keyboard.press('Escape');
      await day.waitFor({ state: 'detached' });
      await shoot('pane-light');
      const shares = ui.section('收支分类');
      await shares.scrollIntoViewIfNeeded();
      assert.deepEqual(await shares.locator('li').evaluateAll((li) => li.map((x) => x.textContent)), [
        '购物57.3%¥99.00', '餐饮34.0%¥58.80', '交通8.7%¥15.00',
      ]);
      await shares.getByRole('button', { name: /^餐饮/ }).click();
      assert.equal(await ui.dialog('餐饮').locator('[data-record-id]').count(), 2);
      await page.keyboard.press('Escape');
      const trend = ui.section('收支统计');
      await trend.scrollIntoViewIfNeeded();
      assert.match(await trend.textContent(), /¥142\.80本周总支出¥35\.70平均每日支出3累积支出笔数/);
      await trend.getByText('点击图表查看当日数据').waitFor();
      await trend.locator('[data-column="3"]').click();
      await trend.getByText('2026-06-11 支出 ¥142.80').waitFor();
      await trend.getByRole('tab', { name: '柱状图' }).click();
      await shoot('pane-charts-light');
      await dark(true);
      await shoot('pane-charts-dark');
      await dark(false);
      const bill = ui.section('账单汇总');
      await bill.scrollIntoViewIfNeeded();
      assert.deepEqual(await bill.getByRole('row').allTextContents(), [
        '日期支出收入结余', '06.11142.808,000.007,857.20', '06.0130.000.00-30.00', '合计172.808,000.007,827.20', '日均15.71727.27711.56',
      ]);
      await bill.getByRole('button', { name: '上一个周期' }).click();
      await bill.getByText('暂无账单').waitFor();
      await bill.getByRole('button', { name: '回到本月' }).click();
      await shoot('pane-bill-light');
    });

    await step('the card hides its amounts; the pane keeps them', async () => {
      const card = ui.card('生活账本');
      assert.match(await card.textContent(), /今日支出¥142\.80今日收入：8,000\.00　今日结余：¥7857\.20本月支出：¥172\.80本月剩余预算：¥2827\.20\/3000\.00/);
      await card.getByRole('button', { name: '隐藏金额' }).click();
      await card.getByRole('button', { name: '显示金额' }).waitFor();
      assert.equal(await card.textContent(), '¥生活账本今日支出****今日收入：****　今日结余：****本月支出：****本月剩余预算：****/****');
      assert.match(await ui.section('本月概览').textContent(), /¥172\.80/);
      await stored('books', (b) => b.id === bookId && b.amount_hidden === true);
      await ui.pane().locator('[data-pane-frame]').first().evaluate((el) => el.querySelector('div:nth-child(2)')?.scrollTo(0, 0));
      await shoot('card-hidden-light');
      await dark(true);
      await shoot('card-hidden-dark');
      await dark(false);
      assert.deepEqual(outside, []);
    });
  } finally {
    await context.close();
    await service.stop();
  }
}

await finishSuite(main, { cases, report: join(results, 'e2e-browser-ledger.xml'), suite: 'e2e-browser-ledger', setUp: 'ledger flow' });
