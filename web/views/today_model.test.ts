import { describe, expect, it } from 'vitest';
import { createEmptySyncData, type SyncData } from '../core/sync_data';
import { UI_PREFS_KEY } from '../core/ui_prefs';
import {
  clampWidth, columnRatio, createTodayPageModel, readColumnRatio, saveColumnRatio, todayOverview, todoSort,
  type TodayPageModel,
} from './today_model';

// Every day is a local midnight, so the fixtures mean the same day in any zone.
const day = (key: string, h = 0, m = 0) => {
  const [y, mo, d] = key.split('-').map(Number);
  return new Date(y, mo - 1, d, h, m).getTime();
};
const NOW = day('2026-03-10', 9);
const stateOf = (rows: Partial<Record<keyof SyncData, unknown[]>>) => ({ data: { ...createEmptySyncData(), ...rows } as SyncData });

const lists = [
  { id: 'L1', name: '工作', status: 'active', type: 'TODO' },
  { id: 'L2', name: '生活', status: 'active', type: 'NORMAL' },
  { id: 'G', name: '目标清单', status: 'active', type: 'GOAL' },
  { id: 'X', name: '已归档', status: 'archived', type: 'TODO' },
];
const todo = (id: string, fields: Record<string, unknown>) => ({ id, name: id, task_list_id: 'L1', status: 'active', ...fields });
const goalInfo = (target: number, type = 'DAILY') =>
  JSON.stringify({ eventGoal: { enabled: true, metricType: 'RECORD_COUNT', targetAmount: target, unit: '次', startDate: '2026-03-01', frequency: { type } } });

const countdowns = [
    { id: 'C-today', title: '生日', task_list_id: 'L2', target_at: day('2026-03-10', 20), repeat_type: 'yearly', status: 'active' },
    { id: 'C-soon', title: '考试', task_list_id: 'L2', target_at: day('2026-03-20'), repeat_type: 'none', status: 'active' },
    { id: 'C-later', title: '旅行', task_list_id: 'L2', target_at: day('2026-04-09'), repeat_type: 'none', status: 'active' },
    { id: 'C-far', title: '搬家', task_list_id: 'L2', target_at: day('2026-04-10'), repeat_type: 'none', status: 'active' },
    { id: 'C-past', title: '过去', task_list_id: 'L2', target_at: day('2026-03-01'), repeat_type: 'none', status: 'active' },
    { id: 'C-daily', title: '晨跑', task_list_id: 'L2', target_at: day('2026-03-01', 6), repeat_type: 'daily', status: 'active' },
];

const fixture = stateOf({
  task_lists: lists,
  todos: [
    todo('late', { due_date: day('2026-03-09') }),
    todo('noon', { due_date: day('2026-03-10'), due_time: '12:00', sort_order: 1 }),
    todo('morning', { due_date: day('2026-03-10'), due_time: '08:00' }),
    todo('anytime', { due_date: day('2026-03-10') }),
    todo('flagged', { date_type: 'today' }),
    todo('flagged-series', { date_type: 'TODAY', execution_model_version: 2 }),
    todo('span', { due_date: day('2026-03-08'), end_date: day('2026-03-12'), schedule_mode: 'RANGE', is_all_day: true }),
    todo('tomorrow', { due_date: day('2026-03-11') }),
    todo('done', { due_date: day('2026-03-10'), is_completed: true, completed_at: day('2026-03-10', 8) }),
    todo('abandoned', { due_date: day('2026-03-10'), status: 'ABANDONED' }),
    todo('sub', { due_date: day('2026-03-10'), parent_id: 'noon' }),
    todo('archived-list', { due_date: day('2026-03-10'), task_list_id: 'X' }),
    todo('series', { due_date: day('2026-03-10'), repeat_type: 'DAILY', execution_model_version: 2 }),
  ],
  todo_execution_records: [
    { id: 'x1', todo_id: 'series', scheduled_at: day('2026-03-09'), execution_status: 'COMPLETED', completed_at: day('2026-03-10', 7), status: 'active' },
    { id: 'x2', todo_id: 'series', scheduled_at: day('2026-03-08'), execution_status: 'completed', completed_at: day('2026-03-08', 7), status: 'active' },
  ],
  plan_groups: [{ id: 'PG', task_list_id: 'G', name: '晨间', status: 'active' }],
  goals: [{ id: 'GO', task_list_id: 'G', title: '健康一年', status: 'active' }],
  plans: [
    { id: 'P-open', name: '读书', plan_group_id: 'PG', status: 'active', date_type: 'NO_DATE', repeat_type: 'DAILY', has_target_amount: true, target_amount: 30, unit: '页', record_type: 'QUANTIFIED', sort_order: 2, created_at: day('2026-03-01') },
    { id: 'P-checked', name: '早起', plan_group_id: 'PG', status: 'active', date_type: 'NO_DATE', repeat_type: 'DAILY', has_target_amount: true, target_amount: 1, record_type: 'CHECK_IN', sort_order: 1, created_at: day('2026-03-01') },
    { id: 'P-plain', name: '冥想', plan_group_id: 'PG', status: 'active', date_type: 'NO_DATE', repeat_type: 'DAILY', sort_order: 3, created_at: day('2026-03-01') },
    { id: 'P-total-old', name: '跑完100公里', plan_group_id: 'PG', status: 'active', date_type: 'NO_DATE', repeat_type: 'NONE', has_target_amount: true, target_amount: 100, total_completed_count: 100, created_at: day('2026-03-01') },
    { id: 'P-total-today', name: '读完10本', plan_group_id: 'PG', status: 'active', date_type: 'NO_DATE', repeat_type: 'NONE', has_target_amount: true, target_amount: 10, total_completed_count: 10, created_at: day('2026-03-01') },
  ],
  plan_completion_records: [
    { id: 'r1', plan_id: 'P-checked', date: '2026-03-10', completed_amount: 1, status: 'active' },
    { id: 'r2', plan_id: 'P-open', date: '2026-03-10', completed_amount: 12, status: 'active' },
    { id: 'r3', plan_id: 'P-total-today', date: '2026-03-10', completed_amount: 1, status: 'active' },
  ],
  focus_items: [
    { id: 'E-open', name: '喝水', task_list_id: 'L2', status: 'normal', extra_info: goalInfo(3), sort_order: 2 },
    { id: 'E-met', name: '拉伸', task_list_id: 'L2', status: 'normal', extra_info: goalInfo(1) },
    { id: 'E-none', name: '随手记', task_list_id: 'L2', status: 'normal' },
    { id: 'E-free', name: '散步', status: 'normal', extra_info: goalInfo(2), sort_order: 1 },
  ],
  event_records: [
    { id: 'er1', event_id: 'E-open', start_timestamp: day('2026-03-10', 8), end_timestamp: day('2026-03-10', 8), status: 'active' },
    { id: 'er2', event_id: 'E-met', start_timestamp: day('2026-03-10', 7), end_timestamp: day('2026-03-10', 7), status: 'active' },
    { id: 'er3', event_id: 'E-open', start_timestamp: day('2026-03-09', 8), end_timestamp: day('2026-03-09', 8), status: 'active' },
  ],
  focus_sessions: [
    { id: 'f1', start_time: day('2026-03-10', 7), duration: 1500, status: 'normal' },
    { id: 'f2', start_time: day('2026-03-10', 8), duration: 89, status: 'active' },
    { id: 'f3', start_time: day('2026-03-10', 8), duration: 59, status: 'normal' },
    { id: 'f4', start_time: day('2026-03-09', 8), duration: 600, status: 'normal' },
  ],
  countdowns,
});

const ids = (items: { todo: { id: string } }[]) => items.map((i) => i.todo.id);

describe('the today model', () => {
  const model: TodayPageModel = createTodayPageModel(fixture, null, NOW);

  it('lists overdue todos first, then today by time with the untimed last', () => {
    expect(ids(model.overdueTodos)).toEqual(['late']);
    expect(ids(model.pendingTodos)).toEqual(['flagged', 'span', 'morning', 'noon', 'anytime', 'series']);
    expect(model.pendingTodos.find((i) => i.todo.id === 'flagged')?.dueLabel).toBe('无日期');
    expect(model.overdueTodos[0]).toMatchObject({ overdue: true, listName: '工作' });
    expect(model.pendingTodos.find((i) => i.todo.id === 'morning')?.dueLabel).toBe('今天 08:00');
  });

  it('shows today\'s plans, incomplete first, and drops a cumulative one finished before today', () => {
    expect(model.plans.map((p) => [p.plan.id, p.completed, p.target, p.unit, p.complete])).toEqual([
      ['P-open', 12, 30, '页', false],
      ['P-plain', 0, 0, '次', false],
      ['P-total-today', 10, 10, '', true],
      ['P-checked', 1, 1, '', true],
    ]);
    expect(model.plans[0]).toMatchObject({ goalName: '健康一年', groupName: '晨间', listId: 'G' });
  });

  it('keeps events whose goal is open today and counts the reached ones as done', () => {
    expect(model.events.map((e) => [e.event.id, e.listName, e.recordCount, e.lastRecordLabel])).toEqual([
      ['E-free', '未分类', 0, '0 / 2 次'],
      ['E-open', '生活', 1, '1 / 3 次'],
    ]);
    expect(model.completedEventCount).toBe(1);
  });

  it('picks the first three countdowns of the next 30 days, today\'s first', () => {
    expect(model.countdowns.map((c) => [c.countdown.id, c.dayText, c.dateText, c.relationText, c.today])).toEqual([
      ['C-today', '今天', '3月10日', '就是今天', true],
      ['C-daily', '今天', '3月10日', '就是今天', true],
      ['C-soon', '10天', '3月20日', '还有10天', false],
    ]);
    const all = createTodayPageModel(({ data: { ...fixture.data, countdowns: countdowns.filter((c) => !['C-today', 'C-daily'].includes(c.id)) } }), null, NOW);
    expect(all.countdowns.map((c) => [c.countdown.id, c.dayText])).toEqual([['C-soon', '10天'], ['C-later', '30天']]);
  });

  it('counts today\'s focus and what was done today', () => {
    expect([model.focusMinutes, model.focusCount]).toEqual([26, 2]);
    // "done" by its completion, "series" by its execution record completed today.
    expect(model.completedTodoCount).toBe(2);
    expect(model.completedPlanCount).toBe(2);
    expect(model.completedCount).toBe(5);
  });

  it('narrows to one list and hides what has no list', () => {
    const onlyLife = createTodayPageModel(fixture, 'L2', NOW);
    expect([onlyLife.overdueTodos.length, onlyLife.pendingTodos.length, onlyLife.plans.length]).toEqual([0, 0, 0]);
    expect(onlyLife.events.map((e) => e.event.id)).toEqual(['E-open']);
    expect(onlyLife.taskLists.map((l) => l.id)).toEqual(['L1', 'L2', 'G']);
  });

  it('reads an empty day as all done', () => {
    const empty = createTodayPageModel(stateOf({}), null, NOW);
    expect(todayOverview(empty)).toEqual({ open: 0, done: 0, percent: 100, heading: '今天的安排都完成了' });
    expect(todayOverview(model)).toEqual({ open: 11, done: 5, percent: 31, heading: '还有 11 项需要处理' });
  });

  it('counts a countdown\'s distance in calendar days across a clock change', () => {
    // New York falls back on 1 November 2026; the day count must not round the extra hour up.
    const now = day('2026-10-20', 9);
    const rows = [
      { id: 'in', title: '30天', task_list_id: 'L2', target_at: day('2026-11-19'), repeat_type: 'none', status: 'active' },
      { id: 'out', title: '31天', task_list_id: 'L2', target_at: day('2026-11-20'), repeat_type: 'none', status: 'active' },
    ];
    const result = createTodayPageModel(stateOf({ task_lists: lists, countdowns: rows }), null, now);
    expect(result.countdowns.map((c) => [c.countdown.id, c.dayText])).toEqual([['in', '30天']]);
  });
});

describe('the today model after a change', () => {
  // The model keeps what it read per collection and per row: every change below must still show.
  const base = createTodayPageModel(fixture, null, NOW);
  const replace = (key: keyof SyncData, id: string, fields: Record<string, unknown>) => ({
    data: { ...fixture.data, [key]: (fixture.data[key] as { id: string }[]).map((r) => (r.id === id ? { ...r, ...fields } : r)) },
  });
  const add = (key: keyof SyncData, row: Record<string, unknown>) => ({ data: { ...fixture.data, [key]: [row, ...(fixture.data[key] as unknown[])] } });

  it.each([
    ['a todo ticked', replace('todos', 'noon', { is_completed: true, completed_at: day('2026-03-10', 9) }),
      (m: TodayPageModel) => [ids(m.pendingTodos).includes('noon'), m.completedTodoCount], [false, 3]],
    ['a sub-todo renamed', replace('todos', 'sub', { name: '改名' }), (m: TodayPageModel) => [m.pendingTodos.find((i) => i.todo.id === 'noon')?.subNames], [['改名']]],
    ['an event recorded', add('event_records', { id: 'er9', event_id: 'E-open', start_timestamp: day('2026-03-10', 9), status: 'active' }),
      (m: TodayPageModel) => m.events.map((e) => [e.event.id, e.recordCount, e.lastRecordLabel]), [['E-free', 0, '0 / 2 次'], ['E-open', 2, '2 / 3 次']]],
    ['a plan checked in', add('plan_completion_records', { id: 'r9', plan_id: 'P-open', date: '2026-03-10', completed_amount: 18, status: 'active' }),
      (m: TodayPageModel) => [m.plans.find((p) => p.plan.id === 'P-open')?.complete, m.completedPlanCount], [true, 3]],
    ['a series occurrence done', add('todo_execution_records', { id: 'x9', todo_id: 'noon', scheduled_at: day('2026-03-10'), execution_status: 'completed', completed_at: day('2026-03-10', 9), status: 'active' }),
      (m: TodayPageModel) => [m.completedTodoCount], [3]],
    ['a focus session ended', add('focus_sessions', { id: 'f9', start_time: day('2026-03-10', 9), duration: 600, status: 'normal' }),
      (m: TodayPageModel) => [m.focusMinutes, m.focusCount], [36, 3]],
    ['a list archived', replace('task_lists', 'L1', { status: 'archived' }), (m: TodayPageModel) => [m.overdueTodos.length, m.pendingTodos.length], [0, 0]],
  ])('shows %s', (_, state, read, expected) => {
    expect(read(base)).not.toEqual(expected);
    expect(read(createTodayPageModel(state as never, null, NOW))).toEqual(expected);
  });

  it('reads the same rows again for another day', () => {
    const tomorrow = createTodayPageModel(fixture, null, day('2026-03-11', 9));
    expect(ids(tomorrow.overdueTodos)).toEqual(['late', 'morning', 'noon', 'anytime', 'series']);
    expect(tomorrow.pendingTodos.find((i) => i.todo.id === 'tomorrow')?.dueLabel).toBe('今天');
    expect([tomorrow.focusCount, tomorrow.completedTodoCount]).toEqual([0, 0]);
    expect(ids(createTodayPageModel(fixture, null, NOW).overdueTodos)).toEqual(['late']);
  });
});

describe('todo order', () => {
  const item = (overdue: boolean, fields: Record<string, unknown>) => ({ overdue, todo: { id: 'x', name: 'x', ...fields } });
  it.each([
    ['overdue before due', item(true, { due_date: day('2026-03-10') }), item(false, { due_date: day('2026-03-01') })],
    ['no day before a day', item(false, {}), item(false, { due_date: day('2026-03-10') })],
    ['earlier time first', item(false, { due_date: day('2026-03-10'), due_time: '08:00' }), item(false, { due_date: day('2026-03-10'), due_time: '09:00' })],
    ['a time before none', item(false, { due_date: day('2026-03-10'), due_time: '23:59' }), item(false, { due_date: day('2026-03-10') })],
    ['then sort order', item(false, { sort_order: 1 }), item(false, { sort_order: 2 })],
  ])('%s', (_, first, second) => {
    expect(todoSort(first as never, second as never)).toBeLessThan(0);
    expect(todoSort(second as never, first as never)).toBeGreaterThan(0);
  });
});

describe('column widths', () => {
  it.each([
    [0.42, 0.42], [0, null], [1, null], [-0.2, null], ['0.5', null], [Number.NaN, null], [undefined, null],
  ])('reads a stored %s as %s', (stored, expected) => expect(readColumnRatio(stored)).toBe(expected));

  it.each([
    [300, 1000, 0.3], [333.3333, 1000, 0.333], [0.2, 1000, 0.001], [1000, 1000, 0.999], [200, 0, 0.5],
  ])('a width of %s in %s is stored as %s', (width, total, ratio) => expect(columnRatio(width, total)).toBe(ratio));

  it('stops the todo column at the plan column\'s minimum and the side column at its own', () => {
    const area = 900;
    expect(clampWidth(800, 280, area - 270 - 4)).toBe(626);
    expect(clampWidth(100, 280, area - 270 - 4)).toBe(280);
    expect(clampWidth(400, 280, 200)).toBe(280);
  });

  it('stores the ratio and drops the pixel width kept before', () => {
    const store = new Map<string, string>([[UI_PREFS_KEY, JSON.stringify({ todayTodoWidth: 420, viewMode: 'week' })]]);
    const storage = { getItem: (k: string) => store.get(k) ?? null, setItem: (k: string, v: string) => void store.set(k, v) } as Storage;
    saveColumnRatio('todayTodoRatio', 0.4, storage);
    expect(JSON.parse(store.get(UI_PREFS_KEY)!)).toEqual({ viewMode: 'week', todayTodoRatio: 0.4 });
  });
});
