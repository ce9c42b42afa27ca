// The today model over the browser bench's 20,040 rows, against the same call on an empty data
// set measured in the same run: a fresh data set (first build), and the data set after one todo
// is ticked (the other collections kept, as the store's writers keep them). Prints figures only.
import { loadavg } from 'node:os';
import { it } from 'vitest';
import { createEmptySyncData, type SyncData } from '../../web/core/sync_data';
import { createTodayPageModel } from '../../web/views/today_model';

const RUNS = Number(process.env.RUNS ?? 15);
const DAY = 86_400_000;
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const fmt = (xs: number[]) => `median ${median(xs).toFixed(2)} ms, min ${Math.min(...xs).toFixed(2)}, max ${Math.max(...xs).toFixed(2)} (n=${xs.length})`;

/** The rows of bench/today/today_bench.mjs, as the store holds them after a download. */
function dataSet(m: number): SyncData {
  const stamp = { created_at: m - 800 * DAY, updated_at: m - 800 * DAY, status: 'active' };
  const goal = JSON.stringify({ eventGoal: { enabled: true, metricType: 'RECORD_COUNT', targetAmount: 50, unit: '次', startDate: null, frequency: { type: 'DAILY' } } });
  return {
    ...createEmptySyncData(),
    task_lists: [
      { id: 'list-life', name: '生活', type: 'NORMAL', sort_order: 0, ...stamp },
      { id: 'list-todo', name: '工作', type: 'TODO', sort_order: 1, ...stamp },
    ],
    focus_items: Array.from({ length: 40 }, (_, i) => ({
      id: `ev-${i}`, name: `事件${i}`, task_list_id: 'list-life', icon: 'emoji:📌', color: '#3376f3', sort_order: i, dynamic_properties: '[]',
      extra_info: i % 2 ? goal : '{}', ...stamp, status: 'normal',
    })),
    event_records: Array.from({ length: 12_000 }, (_, i) => {
      const start = m - (i % 730) * DAY + ((i * 37) % 1440) * 60_000;
      return { id: `rec-${i}`, event_id: `ev-${i % 40}`, start_timestamp: start, end_timestamp: start + 20 * 60_000, property_values: '{}', ...stamp };
    }),
    focus_sessions: Array.from({ length: 5_000 }, (_, i) => {
      const start = m - (i % 700) * DAY + ((i * 53) % 1440) * 60_000;
      return { id: `ses-${i}`, focus_item_id: `ev-${i % 40}`, entity_type: 'event_item', entity_id: `ev-${i % 40}`, start_time: start, end_time: start + 25 * 60_000, duration: 1500, ...stamp, status: 'normal' };
    }),
    todos: Array.from({ length: 3_000 }, (_, i) => {
      const due = i < 60 ? m : m - ((i % 500) - 30) * DAY;
      const done = i >= 60 && i % 3 !== 0 && due <= m;
      return { id: `todo-${i}`, name: `待办${i}`, task_list_id: 'list-todo', is_completed: done, completed_at: done ? due + 3_600_000 : null, due_date: due, quadrant: 'NOT_URGENT_NOT_IMPORTANT', sort_order: i, ...stamp };
    }),
  } as SyncData;
}

function time(fn: () => unknown): number {
  const start = performance.now();
  fn();
  return performance.now() - start;
}

it('today model figures', () => {
  const midnight = new Date(2026, 2, 10).getTime();
  const now = midnight + 9 * 3_600_000;
  const empty = createEmptySyncData();
  const fresh = () => dataSet(midnight);
  for (let i = 0; i < 3; i += 1) createTodayPageModel({ data: fresh() }, null, now);
  const baseline: number[] = [];
  const first: number[] = [];
  const ticked: number[] = [];
  for (let run = 0; run < RUNS; run += 1) {
    baseline.push(time(() => createTodayPageModel({ data: { ...empty } }, null, now)));
    const data = fresh();
    first.push(time(() => createTodayPageModel({ data }, null, now)));
    const todos = (data.todos as Record<string, unknown>[]).map((t, i) => (i === run ? { ...t, is_completed: true, completed_at: now } : t));
    ticked.push(time(() => createTodayPageModel({ data: { ...data, todos } }, null, now)));
  }
  const ratio = (xs: number[]) => (median(xs) / median(baseline)).toFixed(1);
  console.log(`load average ${loadavg().map((n) => n.toFixed(1)).join(' ')}`);
  console.log(`empty data set:              ${fmt(baseline)}`);
  console.log(`20,040 rows, first build:    ${fmt(first)}  (ratio ${ratio(first)}x)`);
  console.log(`20,040 rows, a todo ticked:  ${fmt(ticked)}  (ratio ${ratio(ticked)}x)`);
});
