// Browser route, end to end: Chromium pages running the web core against a fresh kavro_service.
// Usage: node e2e/browser/round_trip.mjs SERVICE_BINARY RESULTS_DIR
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { SyncPage } from './sync_page.mjs';
import { buildTestPage, emailCode, finishSuite, openProfile, serveStatic, serviceCall, startService, stepRunner, tempDir, until } from './support.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [binary, results] = process.argv.slice(2);
const report = join(results, 'e2e-browser.xml');
const cases = [];
const step = stepRunner(cases);


const EMAIL = 'round-trip@kavro.test';
const now = Date.now();
const taskList = (id, name, t) => ({ id, name, type: 'TODO', sort_order: 0, status: 'active', created_at: t, updated_at: t });
const todo = (id, name, t, listId = 'list-1') => ({ id, name, task_list_id: listId, status: 'active', is_completed: false, created_at: t, updated_at: t });
const byId = (rows, id) => (rows ?? []).find((r) => r.id === id);

async function signIn(sync, base) {
  return sync.signIn(EMAIL, await emailCode(base, EMAIL));
}

async function main() {
  if (!binary || !existsSync(binary)) {
    cases.push({ name: 'browser route', seconds: 0, skipped: `kavro_service not built (${binary})` });
    return;
  }
  const outDir = await buildTestPage(join(here, 'harness'), {
    build: {
      rollupOptions: {
        input: { index: join(here, 'harness/index.html'), state: join(here, 'harness/state.html'), attachments: join(here, 'harness/attachments.html') },
      },
    },
  });
  const { server, origin } = await serveStatic(outDir);
  const dataDir = await tempDir('kavro-e2e-service-');
  let service = await startService(binary, { dataDir, corsOrigin: origin });
  const profiles = [await openProfile(), await openProfile()];
  const a = new SyncPage(profiles[0].page, service.base);
  const b = new SyncPage(profiles[1].page, service.base);
  const useService = (s) => {
    service = s;
    a.apiBase = s.base;
    b.apiBase = s.base;
  };
  try {
    await a.open(`${origin}/index.html`);
    await b.open(`${origin}/index.html`);

    await step('sign-in with the e-mail code keeps the token as the AuthRecord', async () => {
      const userA = await signIn(a, service.base);
      const userB = await signIn(b, service.base);
      assert.ok(userA);
      assert.equal(userB, userA);
      assert.match(await a.token(), /\S{16,}/);
    });

    await step('a staged change is uploaded, downloaded and merged in a second profile', async () => {
      await a.stage({ task_lists: [taskList('list-1', '工作', now)], todos: [todo('todo-1', '写周报', now)] });
      assert.equal((await a.outbox()).length, 2);
      assert.deepEqual(await a.flush(), { ok: true });
      assert.deepEqual(await a.outbox(), []);

      await b.stage({ todos: [todo('todo-b', '来自第二个浏览器', now)] });
      const run = await b.sync();
      assert.deepEqual(run, { ok: true, failures: [] });
      const snapshot = await b.snapshot();
      assert.equal(byId(snapshot.todos, 'todo-1')?.name, '写周报');
      assert.equal(byId(snapshot.todos, 'todo-b')?.name, '来自第二个浏览器');
      assert.equal(byId(snapshot.task_lists, 'list-1')?.name, '工作');
      assert.deepEqual(await b.outbox(), []);

      assert.deepEqual(await a.sync(), { ok: true, failures: [] });
      assert.equal(byId((await a.snapshot()).todos, 'todo-b')?.name, '来自第二个浏览器');
    });

    await step('a newer edit replaces the copy on the next incremental download', async () => {
      await a.stage({ todos: [todo('todo-1', '写周报（已改）', now + 5_000)] });
      assert.deepEqual(await a.flush(), { ok: true });
      assert.deepEqual(await b.sync(), { ok: true, failures: [] });
      assert.equal(byId((await b.snapshot()).todos, 'todo-1')?.name, '写周报（已改）');
      const lastTodoDownload = (await b.requests()).filter((r) => r.startsWith('GET /api/todo/sync-download')).at(-1);
      assert.match(lastTodoDownload, /\?last_sync_time=\d{13}$/);
    });

    await step('notes, sleep, ledger and cycle rows come back from the service unchanged', async () => {
      const rows = await a.lifeRecordRows('list-1', now + 1_000);
      const domains = ['note_groups', 'notes', 'note_images', 'sleep_goals', 'sleep_records', 'sleep_naps', 'ledger_books',
        'ledger_categories', 'ledger_records', 'ledger_attachments', 'period_settings', 'period_records', 'task_items'];
      assert.deepEqual(Object.keys(rows).filter((k) => rows[k].length).sort(), [...domains].sort());
      await a.stage(rows);
      assert.deepEqual(await a.flush(), { ok: true });
      assert.deepEqual(await b.sync(), { ok: true, failures: [] });
      const snapshot = await b.snapshot();
      for (const key of domains) {
        for (const row of rows[key]) assert.deepEqual(byId(snapshot[key], row.id), row, `${key} ${row.id}`);
      }
      // Ledger and cycle both send "records": each kept its own.
      assert.equal(snapshot.ledger_records.length, 1);
      assert.equal(snapshot.period_records.length, 2);
    });

    await step('the service stopped mid-flush leaves the outbox intact; the next run delivers it', async () => {
      await a.stage({ task_lists: [taskList('list-2', '生活', now + 10_000)], todos: [todo('todo-2', '买菜', now + 10_000, 'list-2')] });
      await serviceCall(service.base, '__test/faults', { path: 'api/todo/sync-upload', delay_ms: 8_000, count: 1 });
      const flushing = a.flush();
      // The task domain is acknowledged first; the todo upload is then held by the service.
      await until('the task upload to be acknowledged', async () => (await a.outbox()).every((e) => e.entity !== 'task_lists'));
      await service.stop('SIGKILL');
      const result = await flushing;
      assert.equal(result.ok, false);
      assert.equal(result.error.status, 0);
      const kept = await a.outbox();
      assert.deepEqual(kept.map((e) => [e.entity, e.entityId]), [['todos', 'todo-2']]);
      assert.equal(kept[0].payload.name, '买菜');

      useService(await startService(binary, { dataDir, corsOrigin: origin }));
      assert.deepEqual(await a.sync(), { ok: true, failures: [] });
      assert.deepEqual(await a.outbox(), []);
      assert.deepEqual(await b.sync(), { ok: true, failures: [] });
      assert.equal(byId((await b.snapshot()).todos, 'todo-2')?.name, '买菜');
    });

    await step('a 401 stops the run and keeps the outbox', async () => {
      const token = await a.token();
      await a.stage({ todos: [todo('todo-3', '401 之后', now + 20_000)] });
      await a.setToken('not-a-valid-token');
      const before = (await a.requests()).length;
      const result = await a.sync();
      assert.equal(result.ok, false);
      assert.equal(result.error.status, 401);
      const sent = (await a.requests()).slice(before);
      assert.deepEqual(sent, ['POST /api/todo/sync-upload']);
      assert.equal((await a.outbox()).length, 1);
      await a.setToken(token);
      assert.deepEqual(await a.sync(), { ok: true, failures: [] });
      assert.deepEqual(await a.outbox(), []);
    });

    await step('the state store: an action reaches the service, is queued while the service is down and delivered by the background loop', async () => {
      const profile = await openProfile();
      profiles.push(profile);
      const page = profile.page;
      await page.goto(`${origin}/state.html`);
      await page.waitForFunction(() => Boolean(window.kavroStateE2E));
      await page.evaluate((base) => window.kavroStateE2E.mount(base), service.base);
      const code = await emailCode(service.base, EMAIL);
      await page.evaluate(([base, email, c]) => window.kavroStateE2E.signIn(base, email, c), [service.base, EMAIL, code]);
      const auth = await page.evaluate(() => JSON.parse(localStorage.getItem('ziruvivuvu.desktop.auth')));
      assert.match(auth.token, /\S{16,}/);
      await page.getByTestId('signed-in').filter({ hasText: 'signed-in' }).waitFor();

      await page.locator('#todo-name').fill('状态仓库在线添加');
      await page.getByRole('button', { name: '添加待办' }).click();
      await page.getByTestId('message').filter({ hasText: '待办已保存' }).waitFor();
      assert.deepEqual(await a.sync(), { ok: true, failures: [] });
      assert.ok((await a.snapshot()).todos.some((t) => t.name === '状态仓库在线添加'));

      const port = new URL(service.base).port;
      await service.stop();
      await page.locator('#todo-name').fill('服务停止时添加');
      await page.getByRole('button', { name: '添加待办' }).click();
      await page.getByTestId('message').filter({ hasText: /^已保存本地，稍后同步：/ }).waitFor();
      const queued = await page.evaluate(() => window.kavroStateE2E.outbox());
      assert.ok(queued.some((e) => e.entity === 'todos' && e.payload.name === '服务停止时添加'));

      useService(await startService(binary, { dataDir, corsOrigin: origin, port: Number(port) }));
      // No click: the background loop retries on its own (60 s after one failed run).
      await until('the background loop to deliver the queued row', async () => (await page.evaluate(() => window.kavroStateE2E.outbox())).length === 0, 90_000);
      assert.deepEqual(await a.sync(), { ok: true, failures: [] });
      assert.ok((await a.snapshot()).todos.some((t) => t.name === '服务停止时添加'));
    });

    await step('attachments: the browser route prepares and registers a picture, says it cannot upload it, and shows its local preview', async () => {
      const profile = await openProfile();
      profiles.push(profile);
      const page = profile.page;
      await page.setViewportSize({ width: 900, height: 760 });
      await page.goto(`${origin}/attachments.html`);
      await page.waitForFunction(() => Boolean(window.kavroAttachmentE2E));
      const code = await emailCode(service.base, EMAIL);
      await page.evaluate(([base, email, c]) => window.kavroAttachmentE2E.signIn(base, email, c), [service.base, EMAIL, code]);
      const result = await page.evaluate(() => window.kavroAttachmentE2E.upload('browser-pic', true));
      assert.equal(result.error, '浏览器版暂不支持上传图片，请在桌面端或手机上添加');
      assert.deepEqual([result.prepared.width, result.prepared.height], [1600, 1200]);
      await page.getByRole('status').filter({ hasText: '浏览器版暂不支持上传图片，请在桌面端或手机上添加' }).waitFor();
      // The picked picture shows from its local preview; one never stored is a placeholder, not an error.
      await page.evaluate(() => window.kavroAttachmentE2E.show(['browser-pic', 'never-stored']));
      const picture = page.getByRole('button', { name: '图片 browser-pic' });
      await picture.waitFor();
      assert.match(await picture.getAttribute('src'), /^blob:/);
      await page.waitForFunction(() => document.querySelector('img[src^="blob:"]')?.naturalWidth === 1600);
      await page.getByRole('img', { name: '图片暂不可用' }).waitFor();
      await mkdir(join(results, 'screens'), { recursive: true });
      await page.screenshot({ path: join(results, 'screens', 'attachment-browser.png') });
      await picture.click();
      await page.getByRole('dialog', { name: '图片预览' }).waitFor();
      assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), '关闭图片预览');
      await page.screenshot({ path: join(results, 'screens', 'attachment-preview-browser.png') });
      await page.keyboard.press('Escape');
      await page.getByRole('dialog', { name: '图片预览' }).waitFor({ state: 'detached' });
      assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), '图片 browser-pic');
    });

    await step('lists, an event with a record and a repeating todo made in one profile reach the other, merged (actions driven through the state harness page)', async () => {
      const openState = async () => {
        const profile = await openProfile();
        profiles.push(profile);
        await profile.page.goto(`${origin}/state.html`);
        await profile.page.waitForFunction(() => Boolean(window.kavroStateE2E));
        await profile.page.evaluate((base) => window.kavroStateE2E.mount(base), service.base);
        const code = await emailCode(service.base, EMAIL);
        await profile.page.evaluate(([base, email, c]) => window.kavroStateE2E.signIn(base, email, c), [service.base, EMAIL, code]);
        const harness = {
          act: (name, ...args) => profile.page.evaluate(([n, a]) => window.kavroStateE2E.act(n, ...a), [name, args]),
          rows: (collection) => profile.page.evaluate((c) => window.kavroStateE2E.rows(c), collection),
          sync: () => profile.page.evaluate(() => window.kavroStateE2E.sync()),
          outbox: () => profile.page.evaluate(() => window.kavroStateE2E.outbox()),
        };
        return harness;
      };
      const form = (fields) => ({ __form: fields });
      const one = await openState();
      const two = await openState();
      const pad = (n) => String(n).padStart(2, '0');
      const at = new Date();
      const today = `${at.getFullYear()}-${pad(at.getMonth() + 1)}-${pad(at.getDate())}`;
      const tomorrowDate = new Date(at.getFullYear(), at.getMonth(), at.getDate() + 1);
      const tomorrow = `${tomorrowDate.getFullYear()}-${pad(tomorrowDate.getMonth() + 1)}-${pad(tomorrowDate.getDate())}`;

      assert.equal((await one.act('saveTaskList', form({ name: '往返普通清单', type: 'NORMAL' }))).message, '普通清单已创建');
      const normal = (await one.rows('task_lists')).find((l) => l.name === '往返普通清单');
      const properties = [{ id: 'km', name: '公里', type: 'NUMBER' }, { id: 'mood', name: '心情', type: 'SINGLE_CHOICE', options: ['好', '一般'] }];
      assert.equal((await one.act('saveEvent', form({ name: '往返跑步', task_list_id: normal.id, icon: 'emoji:🏃' }), properties)).message, '事件已创建');
      const event = (await one.rows('focus_items')).find((e) => e.name === '往返跑步');
      const added = JSON.stringify({ propertyId: 'mood', options: [{ id: 'great', label: '很好' }] });
      const saved = await one.act('saveRecord', form({ event_id: event.id, start_timestamp: `${today}T07:30`, has_end: 'on', end_timestamp: `${today}T08:10`, prop_km: '5.2', prop_mood: 'great', added_property_options: added }));
      assert.equal(saved.message, '事件记录已保存');

      assert.equal((await one.act('saveTaskList', form({ name: '往返待办清单', type: 'TODO' }))).message, '待办清单已创建');
      const todoList = (await one.rows('task_lists')).find((l) => l.name === '往返待办清单');
      assert.equal((await one.act('saveTodo', form({ name: '往返晨跑', task_list_id: todoList.id }), { due_date: today, repeat_type: 'DAILY' })).message, '待办已创建');
      const todo = (await one.rows('todos')).find((t) => t.name === '往返晨跑');
      assert.equal((await one.act('toggleTodo', todo.id)).message, '本期待办已完成');
      assert.deepEqual(await one.outbox(), []);

      // The second profile has its own change before it syncs: both must survive.
      assert.equal((await two.act('quickCreateTodo', { taskListId: todoList.id, name: '第二个浏览器的待办' })).message, '待办已创建');
      assert.equal(await two.sync(), '数据已同步');
      const byName = (rows, name) => rows.find((r) => r.name === name);
      assert.ok(byName(await two.rows('task_lists'), '往返普通清单'));
      assert.equal(byName(await two.rows('task_lists'), '往返待办清单')?.type, 'TODO');
      const slot = (await two.rows('task_items')).find((i) => i.entity_id === event.id);
      assert.equal(slot?.type, 'EVENT_ITEM');
      assert.equal(slot?.task_list_id, normal.id);
      const gotEvent = (await two.rows('focus_items')).find((e) => e.id === event.id);
      assert.equal(gotEvent?.icon, '🏃');
      assert.deepEqual(JSON.parse(gotEvent.dynamic_properties).find((p) => p.id === 'mood').options.map((o) => (typeof o === 'string' ? o : o.name)), ['好', '一般', '很好']);
      const record = (await two.rows('event_records')).find((r) => r.event_id === event.id);
      assert.deepEqual(JSON.parse(record.property_values), { km: '5.2', mood: 'great' });
      assert.equal(record.end_timestamp - record.start_timestamp, 40 * 60_000);
      const gotTodo = (await two.rows('todos')).find((t) => t.id === todo.id);
      assert.equal(gotTodo.execution_model_version, 2);
      const dayOf = (ms) => {
        const d = new Date(Number(ms));
        return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
      };
      assert.equal(dayOf(gotTodo.due_date), tomorrow);
      const executions = (await two.rows('todo_execution_records')).filter((r) => r.todo_id === todo.id).map((r) => [dayOf(r.scheduled_at), r.execution_status]).sort();
      assert.deepEqual(executions, [[today, 'completed'], [tomorrow, 'scheduled']]);
      assert.ok(byName(await two.rows('todos'), '第二个浏览器的待办'));

      assert.equal(await one.sync(), '数据已同步');
      assert.ok(byName(await one.rows('todos'), '第二个浏览器的待办'));
    });
  } finally {
    for (const p of profiles) await p.context.close();
    await service.stop();
    server.close();
  }
}

await finishSuite(main, { cases, report, suite: 'e2e-browser', setUp: 'browser route' });
