// The top bar's search over 20,000 rows: one index build (once per data change) and one query
// (per keystroke), against a baseline measured in the same run: one pass over the same rows
// that lower-cases each name and tests it for the query. Also the same build in idle slices, as
// the panel runs it, slice after slice with no page in between: the longest slice is the longest
// a frame waits for the index. Prints figures only.
import { loadavg } from 'node:os';
import { it } from 'vitest';
import { runInSlices, SLICE_MS, type Slicer } from '../../web/app/search/idle_slices';
import { createSearchIndex, searchIndex, searchIndexSteps } from '../../web/app/search/search_index';
import type { SyncData } from '../../web/core/sync_data';

const RUNS = Number(process.env.RUNS ?? 15);
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const fmt = (xs: number[]) => `median ${median(xs).toFixed(2)} ms, min ${Math.min(...xs).toFixed(2)}, max ${Math.max(...xs).toFixed(2)} (n=${xs.length})`;

/** 20 lists; 8,000 todos, 4,000 events with 4,000 records, 2,000 countdowns, 2,000 focus sessions. */
function dataSet(): SyncData {
  const t = Date.UTC(2026, 0, 1);
  const lists = Array.from({ length: 20 }, (_, i) => ({ id: `L${i}`, name: `清单 ${i}`, type: 'NORMAL', status: 'active', updated_at: t }));
  const list = (i: number) => `L${i % 20}`;
  return {
    task_lists: lists,
    todos: Array.from({ length: 8000 }, (_, i) => ({ id: `t${i}`, name: `待办 ${i} 买牛奶`, note: `备注 ${i}`, task_list_id: list(i), status: 'active', updated_at: t + i })),
    focus_items: Array.from({ length: 4000 }, (_, i) => ({ id: `e${i}`, name: `事件 ${i}`, task_list_id: list(i), status: 'normal', tags: '运动', updated_at: t + i })),
    event_records: Array.from({ length: 4000 }, (_, i) => ({ id: `r${i}`, event_id: `e${i}`, start_timestamp: t + i * 60_000, property_values: `{"距离":"${i}公里"}`, status: 'active', updated_at: t + i })),
    countdowns: Array.from({ length: 2000 }, (_, i) => ({ id: `c${i}`, title: `倒数 ${i}`, target_at: t + i * 86_400_000, task_list_id: list(i), status: 'active', updated_at: t + i })),
    focus_sessions: Array.from({ length: 2000 }, (_, i) => ({ id: `f${i}`, focus_item_id: `e${i}`, status: 'normal', duration: 1500 + i, start_time: t + i, updated_at: t + i })),
  };
}

function time(fn: () => unknown): number {
  const start = performance.now();
  fn();
  return performance.now() - start;
}

/** The build in slices of SLICE_MS run back to back; the length of each slice and of the whole. */
function sliced(data: SyncData): { slices: number[]; total: number } {
  const queue: ((budget: number) => void)[] = [];
  const slicer: Slicer = { now: () => performance.now(), later: (run) => (queue.push(run), () => {}) };
  const slices: number[] = [];
  let finished = false;
  const start = performance.now();
  runInSlices(searchIndexSteps(data), () => (finished = true), slicer);
  while (!finished) slices.push(time(() => queue.shift()?.(SLICE_MS)));
  return { slices, total: performance.now() - start };
}

it('search figures', () => {
  const data = dataSet();
  const rows = Object.values(data).flatMap((v) => (Array.isArray(v) ? v : [])) as Record<string, unknown>[];
  const query = '买牛奶 7';
  const baseline = () => rows.filter((r) => String(r.name ?? r.title ?? '').toLocaleLowerCase().includes(query)).length;
  const index = createSearchIndex(data);
  // Warm up the engine on all three before timing.
  for (let i = 0; i < 3; i += 1) {
    baseline();
    createSearchIndex(data);
    searchIndex(index, query);
    sliced(data);
  }
  const base: number[] = [];
  const build: number[] = [];
  const search: number[] = [];
  const slicedTotal: number[] = [];
  const longest: number[] = [];
  const allSlices: number[] = [];
  for (let i = 0; i < RUNS; i += 1) {
    base.push(time(baseline));
    build.push(time(() => createSearchIndex(data)));
    search.push(time(() => searchIndex(index, query)));
    const run = sliced(data);
    slicedTotal.push(run.total);
    longest.push(Math.max(...run.slices));
    allSlices.push(...run.slices);
  }
  const ratio = (xs: number[]) => (median(xs) / median(base)).toFixed(1);
  console.log(`rows: ${rows.length}, entries: ${index.length}, load ${loadavg()[0].toFixed(1)}`);
  console.log(`baseline (one lower-cased name test per row): ${fmt(base)}`);
  console.log(`index build: ${fmt(build)}; ${ratio(build)}x the baseline`);
  console.log(`one query: ${fmt(search)}; ${ratio(search)}x the baseline`);
  console.log(`index build in ${SLICE_MS} ms slices: ${fmt(slicedTotal)}; ${ratio(slicedTotal)}x the baseline`);
  console.log(`longest slice of a build: ${fmt(longest)}; ${ratio(longest)}x the baseline`);
  // A slice ends after the step that crosses its budget; one that runs far over it met a collection
  // or lost the processor.
  const over = allSlices.filter((ms) => ms > 2 * SLICE_MS).length;
  console.log(`slices: ${fmt(allSlices)}; ${over} of ${allSlices.length} over ${2 * SLICE_MS} ms`);
});
