// The today page and the review page's month view in Chromium over the real app and a fresh
// kavro_service, with 20,000 rows in the account against an empty account measured in the same
// run: from the input that changes what they show to the next painted frame. Prints figures.
// Usage: node bench/today/today_bench.mjs BUILD_DIR [RUNS]
import { existsSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { AUTH_KEY } from '../../e2e/browser/main_frame_page.mjs';
import { uploadRows, todayMidnight } from '../../e2e/browser/app_page.mjs';
import { buildApiBase, emailSignInRecord, guidesSeenEntry, openProfile, startService, tempDir } from '../../e2e/browser/support.mjs';

const [buildDir = 'build', runsArg] = process.argv.slice(2);
const RUNS = Number(runsArg ?? 7);
const binary = join(buildDir, 'service/kavro_service');
const webDir = join(buildDir, 'web-dist');
if (!existsSync(binary) || !existsSync(join(webDir, 'index.html'))) {
  console.error('usage: node bench/today/today_bench.mjs BUILD_DIR [RUNS] (needs kavro_service and the web build)');
  process.exit(2);
}
const DAY = 86_400_000;
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const fmt = (xs) => `median ${median(xs).toFixed(1)} ms, min ${Math.min(...xs).toFixed(1)}, max ${Math.max(...xs).toFixed(1)} (${xs.length} runs)`;

/** 40 events (half with a daily goal), 12,000 records over two years, 5,000 sessions, 3,000 todos (60 open today): 20,040 rows. */
async function seed(base, token) {
  const m = todayMidnight();
  const stamp = { created_at: m - 800 * DAY, updated_at: m - 800 * DAY };
  const goal = JSON.stringify({ eventGoal: { enabled: true, metricType: 'RECORD_COUNT', targetAmount: 50, unit: '次', startDate: null, frequency: { type: 'DAILY' } } });
  const events = Array.from({ length: 40 }, (_, i) => ({
    id: `ev-${i}`, name: `事件${i}`, task_list_id: 'list-life', icon: 'emoji:📌', color: '#3376f3', status: 'normal', sort_order: i,
    dynamic_properties: '[]', extra_info: i % 2 ? goal : '{}', ...stamp,
  }));
  const records = Array.from({ length: 12_000 }, (_, i) => {
    const start = m - (i % 730) * DAY + ((i * 37) % 1440) * 60_000;
    return { id: `rec-${i}`, event_id: `ev-${i % 40}`, start_timestamp: start, end_timestamp: start + 20 * 60_000, property_values: '{}', status: 'active', ...stamp };
  });
  const sessions = Array.from({ length: 5_000 }, (_, i) => {
    const start = m - (i % 700) * DAY + ((i * 53) % 1440) * 60_000;
    return {
      id: `ses-${i}`, focus_item_id: `ev-${i % 40}`, entity_type: 'event_item', entity_id: `ev-${i % 40}`, start_time: start,
      end_time: start + 25 * 60_000, duration: 1500, status: 'normal', ...stamp,
    };
  });
  const todos = Array.from({ length: 3_000 }, (_, i) => {
    const due = i < 60 ? m : m - ((i % 500) - 30) * DAY;
    const done = i >= 60 && i % 3 !== 0 && due <= m;
    return {
      id: `todo-${i}`, name: `待办${i}`, task_list_id: 'list-todo', status: 'active', is_completed: done, completed_at: done ? due + 3_600_000 : null,
      due_date: due, quadrant: 'NOT_URGENT_NOT_IMPORTANT', sort_order: i, ...stamp,
    };
  });
  const lists = [
    { id: 'list-life', name: '生活', type: 'NORMAL', status: 'active', sort_order: 0, ...stamp },
    { id: 'list-todo', name: '工作', type: 'TODO', status: 'active', sort_order: 1, ...stamp },
  ];
  await uploadRows(base, token, 'task', { task_lists: lists, task_items: [] });
  for (let i = 0; i < records.length; i += 3_000) await uploadRows(base, token, 'event', { event_items: i === 0 ? events : [], event_records: records.slice(i, i + 3_000) });
  for (let i = 0; i < sessions.length; i += 2_500) await uploadRows(base, token, 'focus', { focus_sessions: sessions.slice(i, i + 2_500), focus_point_records: [], effort_records: [] });
  await uploadRows(base, token, 'todo', { todos, todo_groups: [], todo_execution_records: [] });
}

/**
 * Runs `act` in the page and resolves with the times to the frame that draws the change and to
 * the frame after it. The change is looked for in each frame's callbacks: a change seen there is
 * drawn by that frame, and a task queued then runs once it is drawn. Work the page does after
 * that paint (a store write waiting for it) delays only the next frame.
 */
const toPaint = (page, act, changed) =>
  page.evaluate(
    ([a, c]) =>
      new Promise((resolve) => {
        const doAct = new Function(a);
        const isChanged = new Function('before', c);
        const before = document.body.innerText.length;
        const t0 = performance.now();
        doAct();
        const drawn = () =>
          setTimeout(() => {
            const painted = performance.now() - t0;
            requestAnimationFrame(() => setTimeout(() => resolve({ painted, next: performance.now() - t0 })));
          });
        const check = (inFrame) => {
          if (!isChanged(before)) requestAnimationFrame(() => check(true));
          else if (inFrame) drawn();
          else requestAnimationFrame(drawn);
        };
        check(false);
      }),
    [act, changed],
  );

/** 60 todos open today and nothing else: the tick's baseline. */
async function seedSmall(base, token) {
  const m = todayMidnight();
  const stamp = { created_at: m - DAY, updated_at: m - DAY };
  const todos = Array.from({ length: 60 }, (_, i) => ({
    id: `todo-${i}`, name: `待办${i}`, task_list_id: 'list-todo', status: 'active', is_completed: false, completed_at: null,
    due_date: m, quadrant: 'NOT_URGENT_NOT_IMPORTANT', sort_order: i, ...stamp,
  }));
  await uploadRows(base, token, 'task', { task_lists: [{ id: 'list-todo', name: '工作', type: 'TODO', status: 'active', sort_order: 1, ...stamp }], task_items: [] });
  await uploadRows(base, token, 'todo', { todos, todo_groups: [], todo_execution_records: [] });
}

async function measure(page, base, record, rows) {
  await page.goto(new URL('/login', base).href);
  await page.evaluate((pairs) => pairs.forEach(([k, v]) => localStorage.setItem(k, v)), [
    [AUTH_KEY, JSON.stringify({ token: record.token, user: record.user })],
    guidesSeenEntry(record.user),
  ]);
  await page.goto(new URL('/app/today', base).href);
  await page.getByTestId('today-page').waitFor();
  // Long lists draw only the rows in view: the loaded account is read from the section's count.
  if (rows) await page.waitForFunction(() => [...document.querySelectorAll('[data-testid="today-page"] h2')].some((h) => /今日待办\s*(\d+)/.exec(h.textContent)?.[1] >= 60), null, { timeout: 120_000 });
  const out = { tick: [], open: [], month: [] };
  // A todo ticked on the today page: its row leaves the list.
  for (let run = 0; run < RUNS && rows; run += 1) {
    out.tick.push(await toPaint(
      page,
      "const row = document.querySelector('[data-testid=\"today-todo\"]'); window.__name = row.getAttribute('aria-label'); row.querySelector('input[type=checkbox]').click();",
      "return ![...document.querySelectorAll('[data-testid=\"today-todo\"]')].some((r) => r.getAttribute('aria-label') === window.__name);",
    ));
  }
  // The rail from the review page back to 今天: the whole model and page.
  for (let run = 0; run < RUNS; run += 1) {
    await page.getByRole('navigation', { name: '导航' }).getByRole('button', { name: '回顾', exact: true }).click();
    await page.getByTestId('view-page').waitFor();
    out.open.push(await toPaint(
      page,
      "[...document.querySelectorAll('[data-nav-id]')].find((b) => b.getAttribute('data-nav-id') === 'today').click();",
      "return Boolean(document.querySelector('[data-testid=\"today-page\"]'));",
    ));
  }
  await page.getByRole('navigation', { name: '导航' }).getByRole('button', { name: '回顾', exact: true }).click();
  await page.getByRole('tablist', { name: '回顾视图' }).getByRole('tab', { name: '月', exact: true }).click();
  await page.locator('[data-view="month"]').waitFor();
  for (let run = 0; run < RUNS; run += 1) {
    out.month.push(await toPaint(
      page,
      `window.__label = document.querySelector('[data-testid="view-date-label"]').textContent; document.querySelector('button[aria-label="${run % 2 ? '上一段' : '下一段'}"]').click();`,
      "return document.querySelector('[data-testid=\"view-date-label\"]').textContent !== window.__label && Boolean(document.querySelector('[data-view=\"month\"]'));",
    ));
  }
  return out;
}

const { base, port } = await buildApiBase(buildDir);
if (port === null) {
  console.error(`the build talks to ${base}, not to a service on this machine`);
  process.exit(2);
}
const service = await startService(binary, { dataDir: await tempDir('kavro-bench-today-'), corsOrigin: base.slice(0, -1), port, webDir });
const { context, page } = await openProfile();
await page.setViewportSize({ width: 1080, height: 720 });
try {
  const empty = await emailSignInRecord(base, 'bench-empty@kavro.test');
  const big = await emailSignInRecord(base, 'bench-big@kavro.test');
  const small = await emailSignInRecord(base, 'bench-small@kavro.test');
  await seed(base, big.token);
  await seedSmall(base, small.token);
  const baseline = await measure(page, base, empty, false);
  await page.evaluate(() => localStorage.clear());
  const few = await measure(page, base, small, true);
  await page.evaluate(() => localStorage.clear());
  const loaded = await measure(page, base, big, true);
  const line = (name, base, xs, pick) => {
    const [b, x] = [base.map((m) => m[pick]), xs.map((m) => m[pick])];
    console.log(`${name}: ${fmt(x)}  (ratio ${(median(x) / median(b)).toFixed(1)}x to ${fmt(b)})`);
  };
  console.log(`load average ${loadavg().map((n) => n.toFixed(1)).join(' ')}; baselines: the tick in an account of 60 todos, the rest in an empty one`);
  for (const [key, name, base] of [['tick', 'tick a todo on 今天', few.tick], ['open', 'rail to 今天', baseline.open], ['month', 'month view step', baseline.month]]) {
    line(`${name}, 20,040 rows, frame drawing it`, base, loaded[key], 'painted');
    line(`${name}, 20,040 rows, the frame after`, base, loaded[key], 'next');
  }
} finally {
  await context.close();
  await service.stop();
}
