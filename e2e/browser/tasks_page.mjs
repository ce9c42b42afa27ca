// Browser route, end to end: the tasks page over the real state store signed in to a fresh
// kavro_service. A user creates a todo list, adds todos by quick entry, switches the list,
// board and quadrant views, drags a todo into another group, completes and restores one, and
// resizes the sidebar, which survives a reload; a long list draws only the rows in view.
// Usage: node e2e/browser/tasks_page.mjs SERVICE_BINARY RESULTS_DIR
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { build } from 'vite';
import { openProfile, serveStatic, serviceCall, startService, stepRunner, tempDir, writeJUnit } from './support.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [binary, results] = process.argv.slice(2);
const shots = join(results, 'screens');
const cases = [];
const step = stepRunner(cases);

async function emailCode(base, email) {
  await serviceCall(base, 'api/auth/send-email-code', { email, force_send: true });
  return (await serviceCall(base, `__test/email-code?email=${encodeURIComponent(email)}`)).code;
}

async function main() {
  if (!binary || !existsSync(binary)) {
    cases.push({ name: 'tasks page', seconds: 0, skipped: `kavro_service not built (${binary})` });
    return;
  }
  await mkdir(shots, { recursive: true });
  const outDir = await tempDir('kavro-e2e-tasks-');
  await build({
    root: join(here, 'tasks'),
    configFile: false,
    logLevel: 'warn',
    publicDir: join(here, '../../web/public'),
    plugins: [react()],
    build: { outDir, emptyOutDir: true, assetsInlineLimit: 0 },
  });
  const { server, origin } = await serveStatic(outDir);
  const service = await startService(binary, { dataDir: await tempDir('kavro-e2e-tasks-service-'), corsOrigin: origin });
  const { context, page } = await openProfile();
  await page.setViewportSize({ width: 1280, height: 820 });
  const call = (method, ...args) => page.evaluate(([m, a]) => window.kavroTasks[m](...a), [method, args]);
  const shoot = async (name) => {
    await page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== 'running'));
    await page.screenshot({ path: join(shots, name) });
  };
  const row = (name) => page.locator('[data-todo-id]', { hasText: name });
  const section = (id) => page.locator(`section[data-section="${id}"]`);
  try {
    await page.goto(`${origin}/index.html`);
    await page.waitForFunction(() => Boolean(window.kavroTasks));
    await call('mount', service.base);
    const email = 'tasks@kavro.test';
    await call('signIn', service.base, email, await emailCode(service.base, email));

    let listId = '';
    await step('a new todo list is created from the sidebar and selected', async () => {
      await page.getByRole('button', { name: '新建清单' }).click();
      await page.getByLabel('清单名称').fill('工作计划');
      await page.getByRole('button', { name: '保存清单' }).click();
      const button = page.locator('[data-list-id]', { hasText: '工作计划' });
      await button.waitFor();
      assert.equal(await button.getAttribute('data-selected'), 'true');
      assert.match(await button.textContent(), /待办清单/);
      listId = await button.getAttribute('data-list-id');
      await page.getByRole('textbox', { name: '新建待办' }).waitFor();
    });

    await step('todos are added by quick entry and land under 未分组, due today', async () => {
      const input = page.getByRole('textbox', { name: '新建待办' });
      assert.equal(await input.getAttribute('placeholder'), '添加任务至“工作计划”，回车即可创建');
      for (const name of ['写周报', '准备评审材料', '回复邮件']) {
        await input.fill(name);
        await input.press('Enter');
        await row(name).waitFor();
      }
      assert.equal(await input.inputValue(), '');
      assert.deepEqual(await section('__ungrouped__').locator('[data-todo-id]').allTextContents().then((t) => t.length), 3);
      assert.match(await page.locator('header', { hasText: '工作计划' }).textContent(), /待办清单 · 3 项待办 · 3 项今天到期/);
      await call('addGroup', listId, '本周重点', 0);
      await call('addGroup', listId, '以后再说', 1);
      await section('__ungrouped__').waitFor();
    });

    await step('todos dragged into another group are stored with that group, in the dropped order', async () => {
      const groupSection = page.locator('section[data-section]', { hasText: '本周重点' });
      const groupId = await groupSection.getAttribute('data-section');
      await row('写周报').dragTo(groupSection.locator('button', { hasText: '本周重点' }));
      await groupSection.locator('[data-todo-id]', { hasText: '写周报' }).waitFor();
      const stored = await call('todo', '写周报');
      assert.equal(stored.group_id, groupId);
      await row('准备评审材料').dragTo(groupSection.locator('[data-todo-id]', { hasText: '写周报' }), { targetPosition: { x: 40, y: 4 } });
      await page.waitForFunction(
        () => [...document.querySelectorAll('section[data-section] [data-todo-id]')].filter((r) => r.closest('section').textContent.includes('本周重点')).length === 2,
      );
      const order = await groupSection.locator('[data-todo-id]').allTextContents();
      assert.ok(order[0].includes('准备评审材料') && order[1].includes('写周报'), order.join(' | '));
      await shoot('tasks-list-view.png');
    });

    await step('ticking a todo completes it after the delay; ticking it in the bottom section restores it', async () => {
      await row('回复邮件').getByRole('checkbox').click();
      await row('回复邮件').and(page.locator('[data-completing="true"]')).waitFor();
      await page.locator('section[data-section="history"] [data-todo-id]', { hasText: '回复邮件' }).waitFor();
      assert.equal((await call('todo', '回复邮件')).is_completed, true);
      assert.match(await page.locator('section[data-section="history"]').textContent(), /已完成 & 已放弃\s*1/);
      await page.locator('section[data-section="history"] [data-todo-id]', { hasText: '回复邮件' }).getByRole('checkbox').click();
      await section('__ungrouped__').locator('[data-todo-id]', { hasText: '回复邮件' }).waitFor();
      assert.equal((await call('todo', '回复邮件')).is_completed, false);
    });

    await step('the view menu switches to the board and the quadrants, remembered for the list', async () => {
      await page.getByRole('button', { name: '待办视图与显示设置' }).click();
      await page.getByRole('menuitemradio', { name: '看板视图' }).click();
      await page.locator('section[aria-label="本周重点"]').waitFor();
      assert.match(await page.locator('header', { hasText: '工作计划' }).textContent(), /待办清单 · 3 项待办/);
      await shoot('tasks-board-view.png');
      await page.getByRole('button', { name: '待办视图与显示设置' }).click();
      await page.getByRole('menuitemradio', { name: '四象限视图' }).click();
      await page.locator('section[aria-label="不重要不紧急"] [data-bucket="week"]').waitFor();
      assert.equal(await page.locator('section[aria-label="不重要不紧急"] [data-todo-id]').count(), 3);
      assert.match(await page.locator('section[aria-label="重要且紧急"]').textContent(), /没有任务/);
      await shoot('tasks-quadrant-view.png');
    });

    await step('the sidebar is dragged to its 500 px limit and keeps that width and the data after a reload', async () => {
      const handle = page.getByRole('separator', { name: '调整侧栏宽度' });
      const box = await handle.boundingBox();
      await page.mouse.move(box.x + 2, box.y + 200);
      await page.mouse.down();
      await page.mouse.move(box.x + 500, box.y + 200, { steps: 8 });
      await page.mouse.up();
      assert.equal(await handle.getAttribute('aria-valuenow'), '500');
      await page.reload();
      await page.waitForFunction(() => Boolean(window.kavroTasks));
      await call('mount', service.base);
      await page.locator('[data-list-id]', { hasText: '工作计划' }).waitFor();
      assert.equal(await page.getByRole('separator', { name: '调整侧栏宽度' }).getAttribute('aria-valuenow'), '500');
      const sidebar = await page.locator('aside').first().boundingBox();
      assert.equal(Math.round(sidebar.width), 500);
      // The quadrant view was remembered for this list.
      await page.locator('section[aria-label="不重要不紧急"] [data-todo-id]').first().waitFor();
      await shoot('tasks-after-reload.png');
    });

    await step('a normal list shows its header, the event cards and the 新建 menu', async () => {
      await page.getByRole('button', { name: '新建清单' }).click();
      await page.getByLabel('清单名称').fill('生活记录');
      await page.getByLabel('清单类型').selectOption('NORMAL');
      await page.getByRole('button', { name: '保存清单' }).click();
      const button = page.locator('[data-list-id]', { hasText: '生活记录' });
      await button.waitFor();
      const normalId = await button.getAttribute('data-list-id');
      await call('addEvent', normalId, '晨跑', 'mdi:run', '#2f9e6a');
      await call('addEvent', normalId, '喝茶', 'emoji:🍵', '');
      await page.locator('[data-event-id]').nth(1).waitFor();
      assert.match(await page.locator('header', { hasText: '生活记录' }).textContent(), /普通清单 · 2 个事件 · 本周 0 次记录/);
      assert.match(await page.getByTestId('event-detail-column').textContent(), /未选择卡片/);
      await page.getByRole('button', { name: '新建', exact: true }).click();
      assert.deepEqual(
        (await page.locator('[role="menu"] button').allTextContents()).map((t) => t.trim()),
        ['新建事件', '新建倒数日', '喝水卡片', '体重卡片', '起床睡觉', '记账卡片', '笔记组', '生理期'],
      );
      await shoot('tasks-normal-list.png');
      await page.keyboard.press('Escape');
    });

    await step('a list of 600 todos draws the rows in view; Tab walks past them; scrolled to its end, the last is ticked', async () => {
      await call('addLongList', '长清单', 600);
      const scroller = page.locator('[data-todo-scroller]');
      await page.locator('[data-todo-id]', { hasText: '条目 0' }).waitFor();
      assert.equal(await scroller.getAttribute('data-windowed'), 'true');
      assert.match(await section('__ungrouped__').locator('button').first().textContent(), /600/);
      const drawn = await page.locator('[data-todo-id]').count();
      assert.ok(drawn > 10 && drawn < 80, `${drawn} rows drawn`);
      // Tab walks row by row (each row, then its check box) past the rows first drawn.
      await row('条目 0').focus();
      for (let i = 0; i < 60; i += 1) await page.keyboard.press('Tab');
      assert.match(await page.evaluate(() => document.activeElement?.closest('[data-todo-id]')?.textContent ?? ''), /^条目 30\D/);
      await scroller.evaluate((el) => el.scrollTo(0, el.scrollHeight));
      const last = row('条目 599');
      await last.waitFor();
      await last.getByRole('checkbox').click();
      await page.locator('section[data-section="history"] [data-todo-id]', { hasText: '条目 599' }).waitFor();
      assert.equal((await call('todo', '条目 599')).is_completed, true);
      await shoot('tasks-long-list.png');
      await page.getByRole('button', { name: '待办视图与显示设置' }).click();
      await page.getByRole('menuitemradio', { name: '看板视图' }).click();
      const column = page.locator('section[data-column="__ungrouped__"]');
      assert.equal(await column.getAttribute('data-windowed'), 'true');
      await column.evaluate((el) => el.scrollTo(0, el.scrollHeight));
      await column.locator('[data-todo-id]', { hasText: '条目 599' }).waitFor();
      assert.ok((await column.locator('[data-todo-id]').count()) < 80);
    });
  } finally {
    await context.close();
    await service.stop();
    server.close();
  }
}

try {
  await main();
} catch (error) {
  cases.push({ name: 'tasks page', seconds: 0, failure: error?.stack ?? String(error) });
  console.log(`FAIL tasks page\n${error?.stack ?? error}`);
}
await writeJUnit(join(results, 'e2e-browser-tasks.xml'), 'e2e-browser-tasks', cases);
if (cases.some((c) => c.failure)) process.exitCode = 1;
