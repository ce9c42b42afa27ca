// The statistics page in Chromium over the real app and a fresh kavro_service: a period change on
// each tab (the pager's "back"), from the click to the next painted frame, with 20,000 rows in the
// account, against the same change in an empty account measured in the same run. Prints figures.
// Usage: node bench/stats/stats_bench.mjs BUILD_DIR [RUNS]
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { AUTH_KEY } from '../../e2e/browser/main_frame_page.mjs';
import { uploadRows, todayMidnight } from '../../e2e/browser/app_page.mjs';
import { buildApiBase, emailSignInRecord, guidesSeenEntry, openProfile, startService, tempDir } from '../../e2e/browser/support.mjs';

const [buildDir = 'build', runsArg] = process.argv.slice(2);
const RUNS = Number(runsArg ?? 7);
const binary = join(buildDir, 'service/kavro_service');
const webDir = join(buildDir, 'web-dist');
if (!existsSync(binary) || !existsSync(join(webDir, 'index.html'))) {
  console.error('usage: node bench/stats/stats_bench.mjs BUILD_DIR [RUNS] (needs kavro_service and the web build)');
  process.exit(2);
}
const DAY = 86_400_000;
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const fmt = (xs) => `median ${median(xs).toFixed(1)} ms, min ${Math.min(...xs).toFixed(1)}, max ${Math.max(...xs).toFixed(1)} (${xs.length} runs)`;

/** 40 events, 12,000 records over two years, 5,000 focus sessions, 3,000 todos: 20,040 rows. */
function bigAccount() {
  const m = todayMidnight();
  const stamp = { created_at: m - 800 * DAY, updated_at: m - 800 * DAY };
  const events = Array.from({ length: 40 }, (_, i) => ({
    id: `ev-${i}`, name: `事件${i}`, task_list_id: 'list-life', icon: 'emoji:📌', color: ['#2f9e6a', '#3376f3', '#d98b1f', '#e5484d'][i % 4],
    status: i % 10 === 9 ? 'archived' : 'normal', sort_order: i, enable_focus: true, dynamic_properties: '[]', extra_info: '{}', ...stamp,
  }));
  const records = Array.from({ length: 12_000 }, (_, i) => {
    const start = m - (i % 730) * DAY + ((i * 37) % 1440) * 60_000;
    return { id: `rec-${i}`, event_id: `ev-${i % 40}`, start_timestamp: start, end_timestamp: start + ((i % 6) + 1) * 10 * 60_000, property_values: '{}', status: 'active', ...stamp };
  });
  const sessions = Array.from({ length: 5_000 }, (_, i) => {
    const start = m - (i % 700) * DAY + ((i * 53) % 1440) * 60_000;
    const minutes = 15 + (i % 6) * 10;
    return {
      id: `ses-${i}`, focus_item_id: `ev-${i % 40}`, focus_item_name: `事件${i % 40}`, entity_type: 'event_item', entity_id: `ev-${i % 40}`,
      start_time: start, end_time: start + minutes * 60_000, duration: minutes * 60, mood: ['focused', 'normal', 'distracted'][i % 3], status: 'normal', ...stamp,
    };
  });
  const todos = Array.from({ length: 3_000 }, (_, i) => {
    const due = m - ((i % 500) - 30) * DAY;
    const done = i % 3 !== 0 && due <= m;
    return {
      id: `todo-${i}`, name: `待办${i}`, task_list_id: 'list-todo', status: 'active', is_completed: done, completed_at: done ? due + 3_600_000 : null,
      due_date: due, date_type: 'DATE', quadrant: 'NOT_URGENT_NOT_IMPORTANT', sort_order: i, ...stamp,
    };
  });
  const lists = [
    { id: 'list-life', name: '生活', type: 'NORMAL', status: 'active', sort_order: 0, ...stamp },
    { id: 'list-todo', name: '工作', type: 'TODO', status: 'active', sort_order: 1, ...stamp },
  ];
  return { events, records, sessions, todos, lists };
}

async function seed(base, token) {
  const rows = bigAccount();
  await uploadRows(base, token, 'task', { task_lists: rows.lists, task_items: [] });
  for (let i = 0; i < rows.records.length; i += 3_000) {
    await uploadRows(base, token, 'event', { event_items: i === 0 ? rows.events : [], event_records: rows.records.slice(i, i + 3_000) });
  }
  for (let i = 0; i < rows.sessions.length; i += 2_500) {
    await uploadRows(base, token, 'focus', { focus_sessions: rows.sessions.slice(i, i + 2_500), focus_point_records: [], effort_records: [] });
  }
  await uploadRows(base, token, 'todo', { todos: rows.todos, todo_groups: [], todo_execution_records: [] });
}

const TABS = [
  ['事件统计', '上一周期'],
  ['专注统计', '上一周期'],
  ['待办统计', '上一时间段'],
];

async function measure(page, base, record, expectEvents) {
  await page.goto(new URL('/login', base).href);
  await page.evaluate((pairs) => pairs.forEach(([k, v]) => localStorage.setItem(k, v)), [
    [AUTH_KEY, JSON.stringify({ token: record.token, user: record.user })],
    guidesSeenEntry(record.user),
  ]);
  await page.goto(new URL('/app/stats', base).href);
  const events = page.locator('section[aria-label="事件统计"]');
  await events.waitFor();
  await page.waitForFunction((n) => {
    const label = [...document.querySelectorAll('section[aria-label="事件统计"] span')].find((s) => s.textContent === '事件个数');
    return label?.nextElementSibling?.textContent === String(n);
  }, expectEvents, { timeout: 120_000 });
  // The download and the snapshot save are over before anything is timed.
  await page.waitForFunction(() => document.querySelector('button[aria-label="同步数据"]')?.dataset.syncing === 'false', null, { timeout: 120_000 });
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 3000)));
  const out = {};
  for (const [tab, back] of TABS) {
    const button = page.getByRole('tablist', { name: '统计类型' }).getByRole('tab', { name: tab });
    if ((await button.getAttribute('aria-selected')) !== 'true') await button.click();
    const content = page.locator(`section[aria-label="${tab}"]`);
    await content.waitFor();
    const times = [];
    for (let run = -1; run < RUNS; run += 1) {
      const time = (
        await content.evaluate(
          (section, name) =>
            new Promise((resolve) => {
              const label = () => section.querySelector('[data-period-label]')?.textContent;
              const before = label();
              const t0 = performance.now();
              section.querySelector(`button[aria-label="${name}"]`).click();
              const check = () => {
                if (label() !== before) requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - t0)));
                else requestAnimationFrame(check);
              };
              check();
            }),
          back,
        )
      );
      // The first change of each tab warms it up and is not counted.
      if (run >= 0) times.push(time);
    }
    out[tab] = times;
  }
  return out;
}

const { base, port } = await buildApiBase(buildDir);
if (port === null) {
  console.error(`the build talks to ${base}, not to a service on this machine`);
  process.exit(2);
}
const service = await startService(binary, { dataDir: await tempDir('kavro-bench-stats-'), corsOrigin: base.slice(0, -1), port, webDir });
const { context, page } = await openProfile();
await page.setViewportSize({ width: 1080, height: 720 });
try {
  const empty = await emailSignInRecord(base, 'bench-empty@kavro.test');
  const big = await emailSignInRecord(base, 'bench-big@kavro.test');
  await seed(base, big.token);
  console.log('seeded; measuring the empty account');
  const baseline = await measure(page, base, empty, 0);
  console.log('measuring the account with 20,040 rows');
  await page.evaluate(() => localStorage.clear());
  const loaded = await measure(page, base, big, 40);
  for (const [tab] of TABS) {
    console.log(`${tab} period change, empty account: ${fmt(baseline[tab])}`);
    console.log(`${tab} period change, 20,040 rows:    ${fmt(loaded[tab])}  (ratio ${(median(loaded[tab]) / median(baseline[tab])).toFixed(1)}x)`);
  }
} finally {
  await context.close();
  await service.stop();
}
