import { afterEach, describe, expect, it, vi } from 'vitest';
import { rowsOf, type SyncData } from '../../core/sync_data';
import { pageSlicer, runInSlices, SLICE_MS, type Slicer } from './idle_slices';
import {
  createSearchIndex, formatDateValue, formatDuration, joinParts, normalize, searchIndex, searchIndexSteps, type SearchEntry,
} from './search_index';

const r = (id: string, fields: Record<string, unknown> = {}) => ({ id, updated_at: 1_700_000_000_000, ...fields });

/** One live row of every source and one hidden row beside each. */
function sample(): SyncData {
  return {
    task_lists: [r('L', { name: '工作' }), r('LA', { name: '旧清单', status: 'archived' })],
    focus_items: [
      r('e', { name: '跑步', task_list_id: 'L', tags: '运动', icon: 'emoji:🏃', extra_info: '晨跑' }),
      r('e-arch', { name: '归档事件', status: 'archived', task_list_id: 'L' }),
      r('e-off', { name: '旧清单事件', task_list_id: 'LA' }),
    ],
    todos: [
      r('t', { name: '写周报', task_list_id: 'L', note: '周五前', due_date: '2026-12-18 09:00' }),
      r('t-arch', { name: '归档清单待办', task_list_id: 'LA' }),
      r('t-parent-gone', { name: '孤儿子待办', parent_id: 'p-del' }),
      r('p-del', { name: '已删父', status: 'deleted' }),
      r('t-retired', { name: '旧系列', execution_model_version: 2, is_completed: true }),
    ],
    plan_groups: [r('g', { name: '阅读组', task_list_id: 'L' }), r('g-off', { name: '停组', status: 'paused' })],
    plans: [r('p', { name: '读书', plan_group_id: 'g', unit: '页' }), r('p-off', { name: '停组计划', plan_group_id: 'g-off' })],
    countdowns: [r('c', { title: '生日', target_at: '2027-01-05T00:00:00', task_list_id: 'L' }), r('c-del', { title: '删了', status: 'deleted' })],
    event_records: [
      r('er', { event_id: 'e', start_timestamp: 1_700_000_000_000, property_values: '{"距离":"5km"}' }),
      r('er-off', { event_id: 'e-gone', start_timestamp: 1 }),
    ],
    plan_completion_records: [r('pr', { plan_id: 'p', date: '2026-12-01', completed_amount: 12, note: '好书' }), r('pr-off', { plan_id: 'nope' })],
    focus_sessions: [
      r('fs', { focus_item_id: 'e', status: 'normal', duration: 3700, start_time: 1_700_000_000_000, notes: '专心' }),
      r('fs-short', { focus_item_id: 'e', status: 'normal', duration: 30 }),
    ],
    todo_execution_records: [
      r('tr', { todo_id: 't', scheduled_at: '2026-12-02', execution_status: 'completed' }),
      r('tr-x', { todo_id: 't', execution_status: 'CANCELLED' }),
    ],
    water_goals: [r('w', { card_title: '喝水', task_list_id: 'L' })],
    water_records: [r('wr', { water_goal_id: 'w', amount: 250, record_time: 1_700_000_000_000 }), r('wr-off', { water_goal_id: 'missing', amount: 1 })],
    weight_goals: [r('wg', { task_list_id: 'LA' })],
    weight_records: [r('wgr', { weight_goal_id: 'wg', weight: 60 })],
    sleep_goals: [r('s', { task_list_id: 'L' })],
    sleep_records: [r('sr', { sleep_goal_id: 's', cycle_date: '2026-12-03', record_type: 'WAKE' })],
  };
}

describe('createSearchIndex', () => {
  const index = createSearchIndex(sample());
  const byKey = new Map(index.map((e) => [e.key, e]));

  it('takes the live row of every source and none of the hidden ones', () => {
    expect([...byKey.keys()].sort()).toEqual(
      ['countdown-c', 'event-e', 'event-record-er', 'focus-record-fs', 'plan-p', 'plan-record-pr', 'sleep-record-sr', 'sleep-s', 'todo-t', 'todo-record-tr', 'water-record-wr'].sort(),
    );
  });

  it.each<[string, Partial<SearchEntry>]>([
    ['event-e', { route: 'tasks', taskListId: 'L', title: '跑步', subtitle: '工作 · 运动', typeLabel: '事件', icon: 'emoji:🏃' }],
    ['todo-t', { route: 'tasks', taskListId: 'L', subtitle: '工作 · 周五前', typeLabel: '待办', icon: 'mdi:checkbox-outline' }],
    ['plan-p', { taskListId: 'L', subtitle: '阅读组 · 工作 · 页', typeLabel: '计划' }],
    ['countdown-c', { title: '生日', subtitle: '2027-01-05 · 工作', typeLabel: '倒数日' }],
    ['event-record-er', { route: 'view', taskListId: 'L', title: '跑步', subtitle: '2023-11-15 · 事件记录', icon: 'emoji:🏃' }],
    ['plan-record-pr', { route: 'view', title: '读书', subtitle: '2026-12-01 · 12页 · 好书', typeLabel: '计划记录' }],
    ['focus-record-fs', { route: 'view', title: '跑步', subtitle: '2023-11-15 · 1小时2分钟', typeLabel: '专注记录' }],
    ['todo-record-tr', { route: 'view', title: '写周报', subtitle: '2026-12-02 · completed' }],
    ['water-record-wr', { route: 'tasks', title: '喝水', subtitle: '2023-11-15 · 250ml', typeLabel: '喝水记录' }],
    ['sleep-s', { title: '起床睡觉打卡', subtitle: '工作 · 起床睡觉', typeLabel: '起床睡觉' }],
    ['sleep-record-sr', { subtitle: '2026-12-03 · 起床', typeLabel: '睡眠记录' }],
  ])('%s reads as the user expects', (key, expected) => {
    expect(byKey.get(key)).toMatchObject(expected);
  });

  it('matches own keywords that are not shown: extra info, due day, record properties, notes', () => {
    for (const [query, key] of [['晨跑', 'event-e'], ['2026-12-18', 'todo-t'], ['5km', 'event-record-er'], ['专心', 'focus-record-fs'], ['睡眠', 'sleep-s']]) {
      expect(searchIndex(index, query).map((e) => e.key)).toContain(key);
    }
  });

  it('orders by change time, newest first, equal times in source order; falls back on the record time', () => {
    const entries = createSearchIndex({
      countdowns: [r('old', { updated_at: 5, title: 'a' }), r('new', { updated_at: 2_000_000_000_000, title: 'b' })],
      todos: [r('t1', { updated_at: 0, created_at: 0, name: 'x' })],
      water_goals: [r('w', {})],
      water_records: [{ id: 'wr', water_goal_id: 'w', amount: 1, record_time: 1_800_000_000_000 }],
    });
    expect(entries.map((e) => e.key)).toEqual(['countdown-new', 'water-record-wr', 'countdown-old', 'todo-t1']);
  });
});

/** Slices run by hand with a fixed budget; the clock moves 1 ms per reading. */
function handSlicer(budgetMs: number) {
  let clock = 0;
  let queue: ((budget: number) => void)[] = [];
  const slicer: Slicer = {
    now: () => clock++,
    later(run) {
      queue.push(run);
      return () => {
        queue = queue.filter((r) => r !== run);
      };
    },
  };
  let slices = 0;
  const next = () => {
    const run = queue.shift();
    if (run) {
      slices += 1;
      run(budgetMs);
    }
    return Boolean(run);
  };
  return {
    slicer, next, pending: () => queue.length, slices: () => slices,
    runAll() {
      while (next());
    },
  };
}

/** 700 countdowns over five change times in scrambled order, and a few todos at the same times. */
function manyTies(): SyncData {
  const times = [5, 1_800_000_000_000, 7, 1_700_000_000_000, 7];
  return {
    countdowns: Array.from({ length: 700 }, (_, i) => r(`c${(i * 37) % 700}`, { title: `倒数 ${i}`, updated_at: times[i % 5] })),
    todos: Array.from({ length: 20 }, (_, i) => r(`t${i}`, { name: `待办 ${i}`, updated_at: times[i % 5] })),
  };
}

describe('the index built in slices', () => {
  it.each([['one row of every source', sample()], ['720 rows with many equal change times', manyTies()]])(
    '%s: the same entries as the build in one go, over many slices', (_, data) => {
      const hand = handSlicer(3);
      const done = vi.fn();
      runInSlices(searchIndexSteps(data), done, hand.slicer);
      hand.runAll();
      expect(done).toHaveBeenCalledTimes(1);
      expect(done.mock.calls[0][0]).toEqual(createSearchIndex(data));
      expect(hand.slices()).toBeGreaterThan(5);
    },
  );

  it('orders beyond one sorted run as a stable sort by change time would', () => {
    const data = manyTies();
    const rows = [...rowsOf(data, 'todos').map((t) => ({ key: `todo-${t.id}`, at: t.updated_at })),
      ...rowsOf(data, 'countdowns').map((c) => ({ key: `countdown-${c.id}`, at: c.updated_at }))];
    const expected = rows.sort((a, b) => Number(b.at) - Number(a.at)).map((e) => e.key);
    expect(createSearchIndex(data).map((e) => e.key)).toEqual(expected);
  });

  it('a cancelled build stops where it is and never reports; the next data set builds in full', () => {
    const hand = handSlicer(3);
    const first = vi.fn();
    const cancel = runInSlices(searchIndexSteps(manyTies()), first, hand.slicer);
    hand.next();
    hand.next();
    cancel();
    expect(hand.pending()).toBe(0);
    const second = vi.fn();
    runInSlices(searchIndexSteps(sample()), second, hand.slicer);
    hand.runAll();
    expect(first).not.toHaveBeenCalled();
    expect(second.mock.calls.map(([entries]) => entries.length)).toEqual([11]);
  });

  it.each([[0, 1], [1, 1], [4, 4]])('a slice of %s ms takes %s step(s): a busy page still moves on', (budget, perSlice) => {
    const hand = handSlicer(budget);
    const taken: number[] = [];
    function* steps() {
      for (let i = 0; i < 12; i += 1) {
        taken.push(hand.slices());
        yield;
      }
      return 'end';
    }
    const done = vi.fn();
    runInSlices(steps(), done, hand.slicer);
    hand.runAll();
    expect(done).toHaveBeenCalledWith('end');
    expect(hand.slices()).toBe(Math.ceil(13 / perSlice));
    expect(taken.filter((slice) => slice === 1)).toHaveLength(perSlice);
  });
});

describe('pageSlicer', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  it.each([
    ['an idle frame with 40 ms to spare', { didTimeout: false, timeRemaining: () => 40 }, SLICE_MS],
    ['a frame with 3 ms left', { didTimeout: false, timeRemaining: () => 3 }, 3],
    ['a page that was never idle', { didTimeout: true, timeRemaining: () => 0 }, SLICE_MS],
  ])('gives %s a slice of at most %s ms', (_, deadline, budget) => {
    const calls: IdleRequestCallback[] = [];
    vi.stubGlobal('requestIdleCallback', (run: IdleRequestCallback) => calls.push(run));
    vi.stubGlobal('cancelIdleCallback', vi.fn());
    const run = vi.fn();
    pageSlicer().later(run);
    calls[0](deadline as IdleDeadline);
    expect(run).toHaveBeenCalledWith(budget);
  });

  it('falls back on a task per slice where idle callbacks are missing, and cancels it', () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    try {
      vi.stubGlobal('requestIdleCallback', undefined);
      const kept = vi.fn();
      const dropped = vi.fn();
      pageSlicer().later(kept);
      pageSlicer().later(dropped)();
      vi.runAllTimers();
      expect(kept).toHaveBeenCalledWith(SLICE_MS);
      expect(dropped).not.toHaveBeenCalled();
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('searchIndex', () => {
  const entry = (key: string, keywords: string, updatedAt: number): SearchEntry =>
    ({ key, keywords, updatedAt, route: 'tasks', title: key, subtitle: '', typeLabel: '', icon: '' });
  const entries = [
    entry('contains-new', 'x run', 9), entry('equal', 'run', 1), entry('begins-old', 'run fast', 2),
    entry('begins-new', 'runner', 8), entry('none', 'walk', 10), entry('contains-old', 'a run', 3),
  ];

  it('ranks equal over begins over contains, newer first within a score, and drops non-matches', () => {
    expect(searchIndex(entries, '  RUN ').map((e) => e.key)).toEqual(['equal', 'begins-new', 'begins-old', 'contains-new', 'contains-old']);
  });

  it('keeps at most 30 matches, and the first 12 entries for an empty query', () => {
    const many = Array.from({ length: 40 }, (_, i) => entry(`k${i}`, `item ${i}`, 40 - i));
    expect(searchIndex(many, 'item')).toHaveLength(30);
    expect(searchIndex(many, '   ').map((e) => e.key)).toEqual(many.slice(0, 12).map((e) => e.key));
  });

  it('matches a title in small letters from a query in capitals', () => {
    const index = createSearchIndex({ countdowns: [r('c', { title: 'exam day' })] });
    expect(searchIndex(index, 'EXAM').map((e) => e.key)).toEqual(['countdown-c']);
  });
});

describe('text helpers', () => {
  it.each([
    [0, '0秒'], [-5, '0秒'], ['x', '0秒'], [59.4, '59秒'], [59.6, '60秒'], [60, '1分钟'], [3599, '1小时'],
    [3600, '1小时'], [3700, '1小时2分钟'], [7170, '2小时'], [7260, '2小时1分钟'],
  ])('formatDuration(%s) = %s', (seconds, text) => {
    expect(formatDuration(seconds)).toBe(text);
  });

  it.each([
    [undefined, ''], ['', ''], ['2026-12-18 08:30:00', '2026-12-18'], ['2026-12-18T23:59', '2026-12-18'],
    [Date.UTC(2026, 11, 17, 16, 30), '2026-12-18'], ['not a day', 'not a day'], [Number.NaN, 'NaN'],
  ])('formatDateValue(%s) = %s', (value, text) => {
    expect(formatDateValue(value)).toBe(text);
  });

  it('normalize and joinParts', () => {
    expect(normalize('  A\t\nB  c ')).toBe('a b c');
    expect(normalize(null)).toBe('');
    expect(joinParts([' a ', '', null, 0, 'b'])).toBe('a · 0 · b');
  });
});
