import { describe, expect, it, vi } from 'vitest';
import type { TrayCalendarEntry } from './tray_read_models';
import type { TrayTodo } from './tray_todo';
import { resizeTrayPanel } from './resize_panel';
import {
  agendaRows, agendaTitle, dateChipLabel, focusTodayLine, monthCells, nextMonday, primaryButton, quickAddTarget, quickDate,
  readTab, rowDueText, secondaryButton, shiftMonth, syncLabel, trayKeyCommand, trayPanelHeight, trayTodayModel, weekCells,
} from './tray_model';

const at = (text: string) => new Date(text).getTime();

describe('panel size', () => {
  it.each([
    [1050, 580],
    [604, 580],
    [500.4, 476],
    [380, 360],
    [200, 360],
    [null, 580],
    [Number.NaN, 580],
  ])('work area %s gives height %s', (work, height) => {
    expect(trayPanelHeight(work)).toBe(height);
  });

  it('asks the current monitor and sets 340 wide; without a monitor 580 high; failures ignored', async () => {
    const run = vi.fn(async (name: string) =>
      name === 'plugin:window|current_monitor' ? { workArea: { position: { x: 0, y: 27 }, size: { width: 1920, height: 500 } } } : null,
    );
    await resizeTrayPanel(run);
    expect(run.mock.calls.at(-1)).toEqual(['plugin:window|set_size', { value: { width: 340, height: 476 } }]);
    const noMonitor = vi.fn(async () => null);
    await resizeTrayPanel(noMonitor);
    expect(noMonitor.mock.calls.at(-1)).toEqual(['plugin:window|set_size', { value: { width: 340, height: 580 } }]);
    await expect(resizeTrayPanel(async () => Promise.reject(new Error('gone')))).resolves.toBeUndefined();
  });
});

describe('syncLabel', () => {
  const NOW = at('2026-03-10T12:00:00');
  const signed = (lastSyncAt: number | null, syncing = false) => ({ signedIn: true, syncing, lastSyncAt });
  it.each([
    ['not signed in', { signedIn: false, syncing: true, lastSyncAt: NOW }, '未登录'],
    ['syncing', signed(NOW - 5 * 60_000, true), '同步中…'],
    ['never synced', signed(null), '尚未同步'],
    ['59 s ago', signed(NOW - 59_000), '刚刚同步'],
    ['a clock behind the last sync', signed(NOW + 60_000), '刚刚同步'],
    ['5 minutes ago', signed(NOW - 5 * 60_000), '5 分钟前同步'],
    ['59 minutes ago', signed(NOW - 59 * 60_000 - 59_000), '59 分钟前同步'],
    ['90 minutes ago', signed(NOW - 90 * 60_000), '1 小时前同步'],
    ['23 h 59 min ago', signed(NOW - (24 * 60 - 1) * 60_000), '23 小时前同步'],
    ['3 days ago', signed(NOW - 3 * 86_400_000 - 1), '3 天前同步'],
  ])('%s', (_, status, label) => {
    expect(syncLabel(status, NOW)).toBe(label);
  });
});

describe('keyboard', () => {
  const key = (k: string, mods: Partial<Record<'ctrlKey' | 'metaKey' | 'shiftKey' | 'altKey', boolean>> = {}) => ({
    key: k, ctrlKey: false, metaKey: false, shiftKey: false, altKey: false, ...mods,
  });
  it.each([
    [key('Escape'), { kind: 'escape' }],
    [key('1', { ctrlKey: true }), { kind: 'tab', tab: 'today' }],
    [key('2', { metaKey: true }), { kind: 'tab', tab: 'focus' }],
    [key('3', { ctrlKey: true }), { kind: 'tab', tab: 'calendar' }],
    [key('4', { ctrlKey: true }), null],
    [key('s', { ctrlKey: true }), { kind: 'action', action: 'sync' }],
    [key('S', { metaKey: true }), { kind: 'action', action: 'sync' }],
    [key(',', { ctrlKey: true }), { kind: 'action', action: 'settings' }],
    [key('E', { ctrlKey: true, shiftKey: true }), { kind: 'action', action: 'main' }],
    [key('e', { ctrlKey: true }), null],
    [key('q', { metaKey: true }), { kind: 'action', action: 'quit' }],
    [key('q'), null],
    [key('1'), null],
    [key('Q', { ctrlKey: true, shiftKey: true }), null],
  ])('%o → %o', (event, command) => {
    expect(trayKeyCommand(event)).toEqual(command);
  });

  it('reads a stored tab, anything else as today', () => {
    expect(['focus', 'calendar', 'today', 'stats', null].map(readTab)).toEqual(['focus', 'calendar', 'today', 'today', 'today']);
  });
});

const todo = (id: string, fields: Partial<TrayTodo>): TrayTodo => ({
  id, name: id, listId: 'L1', groupId: null, isCompleted: false, isOverdue: false, dueDate: null, endDate: null,
  dueLabel: null, hasRepeat: false, hasReminder: false, hasNote: false, hasLinkedEvent: false, color: '#9e9e9e',
  completedLabel: null, sortOrder: 0, ...fields,
});

describe('the today tab', () => {
  const TODAY = '2026-03-10';
  const ids = (rows: TrayTodo[]) => rows.map((t) => t.id);

  it('groups overdue, open and done todos of today by sort order; a span over today is not overdue', () => {
    const todos = [
      todo('late', { dueDate: '2026-03-08', endDate: '2026-03-08', sortOrder: 2 }),
      todo('late-first', { dueDate: '2026-03-01', endDate: '2026-03-01', sortOrder: 1 }),
      todo('span', { dueDate: '2026-03-09', endDate: '2026-03-11', sortOrder: 5 }),
      todo('b', { dueDate: TODAY, endDate: TODAY, sortOrder: 4 }),
      todo('done', { dueDate: TODAY, endDate: TODAY, isCompleted: true }),
      todo('undated', {}),
      todo('later', { dueDate: '2026-03-12', endDate: '2026-03-12' }),
      todo('late-done', { dueDate: '2026-03-02', endDate: '2026-03-02', isCompleted: true }),
    ];
    const model = trayTodayModel(todos, TODAY, new Map());
    expect([ids(model.overdue), ids(model.open), ids(model.done)]).toEqual([['late-first', 'late'], ['b', 'span'], ['done']]);
    expect([model.total, model.doneCount, model.percent, model.emptyText]).toEqual([3, 1, 33, null]);
  });

  it('a local tick counts at once', () => {
    const todos = [todo('a', { dueDate: TODAY, endDate: TODAY }), todo('b', { dueDate: TODAY, endDate: TODAY })];
    const model = trayTodayModel(todos, TODAY, new Map([['a', true]]));
    expect([ids(model.open), ids(model.done), model.percent]).toEqual([['b'], ['a'], 50]);
  });

  it.each([
    ['nothing at all', [], '今天没有待办，下面可以随手记一条'],
    ['only an undated todo', [todo('u', {})], '今天没有待办，下面可以随手记一条'],
    ['all of today done', [todo('d', { dueDate: '2026-03-10', isCompleted: true })], '今天的待办都完成了 🎉'],
    ['all done but one overdue', [todo('d', { dueDate: '2026-03-10', isCompleted: true }), todo('o', { dueDate: '2026-03-01' })], null],
    ['only overdue', [todo('o', { dueDate: '2026-03-01' })], null],
  ])('empty text: %s', (_, todos, text) => {
    expect(trayTodayModel(todos, TODAY, new Map()).emptyText).toBe(text);
  });

  it.each([
    ['overdue keeps the full label', '3月8日 09:00', true, '3月8日 09:00'],
    ['today without a time shows nothing', '今天', false, null],
    ['today with a time shows the time', '今天 09:30', false, '09:30'],
    ['a span loses its spaces', '3月9日 - 3月11日', false, '3月9日-3月11日'],
    ['no label', null, false, null],
  ])('row due text: %s', (_, label, overdue, text) => {
    expect(rowDueText(todo('x', { dueLabel: label }), overdue)).toBe(text);
  });
});

describe('quick add', () => {
  const lists = [{ id: 'A', name: '个人', icon: '' }, { id: 'B', name: '工作', icon: '' }];
  it.each([
    ['the stored list', 'B', 'A', 'B'],
    ['the default list when the stored one is gone', 'X', 'B', 'B'],
    ['the first list without both', null, null, 'A'],
  ])('target: %s', (_, stored, defaultListId, expected) => {
    expect(quickAddTarget({ lists, groups: [], todos: [], defaultListId }, stored)?.id).toBe(expected);
  });

  it('has no target without lists', () => {
    expect(quickAddTarget({ lists: [], groups: [], todos: [], defaultListId: null }, 'A')).toBeNull();
  });

  it.each([
    ['2026-03-09', '2026-03-16'], // a Monday: the next one
    ['2026-03-10', '2026-03-16'],
    ['2026-03-15', '2026-03-16'], // a Sunday
    ['2026-12-30', '2027-01-04'],
  ])('下周一 after %s is %s', (today, monday) => {
    expect(nextMonday(today)).toBe(monday);
    expect(quickDate('monday', today)).toBe(monday);
  });

  it('date choices and chip labels', () => {
    const today = '2026-02-27';
    expect(['today', 'tomorrow', 'after', 'none'].map((c) => quickDate(c as 'today', today))).toEqual([
      '2026-02-27', '2026-02-28', '2026-03-01', null,
    ]);
    expect([null, today, '2026-02-28', '2026-03-01'].map((d) => dateChipLabel(d, today))).toEqual(['无日期', '今天', '明天', '3月1日']);
  });
});

const entry = (id: string, fields: Partial<TrayCalendarEntry>): TrayCalendarEntry => ({
  id, date: '2026-03-10', name: id, color: '#000', icon: '📌', allDay: false, startAt: 0, endAt: 0, type: 'event',
  typeLabel: '事件', timeLabel: '', ...fields,
});

describe('the focus card', () => {
  it.each([
    ['idle', '开始专注', null],
    ['focusing', '暂停', '结束'],
    ['resting', '暂停', '跳过休息'],
    ['paused', '继续', '结束'],
    ['resting_paused', '继续', '结束'],
    ['awaiting_rest', '开始休息', '结束'],
    ['awaiting_focus', '下一轮', '结束'],
    ['completed', null, null],
  ] as const)('%s: primary %s, secondary %s', (status, primary, secondary) => {
    expect(primaryButton(status)?.label ?? null).toBe(primary);
    expect(secondaryButton(status)?.label ?? null).toBe(secondary);
  });

  it.each([
    ['no sessions', [], '今天还没有专注记录，开始第一个吧'],
    ['two sessions today, one yesterday, an event', [
      entry('f1', { type: 'focus', startAt: at('2026-03-10T08:00:00'), endAt: at('2026-03-10T08:25:00') }),
      entry('f2', { type: 'focus', startAt: at('2026-03-10T09:00:00'), endAt: at('2026-03-10T09:20:29') }),
      entry('f3', { type: 'focus', date: '2026-03-09', startAt: 0, endAt: 3_600_000 }),
      entry('e', { type: 'event', startAt: 0, endAt: 3_600_000 }),
    ], '今天已专注 45 分钟 · 2 次'],
    ['whole hours', [entry('f', { type: 'focus', startAt: 0, endAt: 7_200_000 })], '今天已专注 2 小时 · 1 次'],
    ['hours and minutes', [entry('f', { type: 'focus', startAt: 0, endAt: 5_700_000 })], '今天已专注 1 小时 35 分钟 · 1 次'],
  ])('today line: %s', (_, entries, line) => {
    expect(focusTodayLine(entries, '2026-03-10')).toBe(line);
  });
});

describe('the calendar', () => {
  it('a month is 42 days from the Monday on or before the 1st', () => {
    const cells = monthCells(2026, 3);
    expect(cells).toHaveLength(42);
    expect([cells[0].day, cells[6].day, cells[41].day]).toEqual(['2026-02-23', '2026-03-01', '2026-04-05']);
    expect(cells.filter((c) => c.inMonth)).toHaveLength(31);
    expect(monthCells(2026, 6)[0].day).toBe('2026-06-01'); // the 1st is a Monday
  });

  it('a week runs Monday to Sunday around the day; months shift across years', () => {
    expect(weekCells('2026-03-01').map((c) => [c.day, c.inMonth])).toEqual([
      ['2026-02-23', false], ['2026-02-24', false], ['2026-02-25', false], ['2026-02-26', false], ['2026-02-27', false],
      ['2026-02-28', false], ['2026-03-01', true],
    ]);
    expect([shiftMonth(2026, 1, -1), shiftMonth(2026, 12, 1), shiftMonth(2026, 3, -14)]).toEqual([
      { year: 2025, month: 12 }, { year: 2027, month: 1 }, { year: 2025, month: 1 },
    ]);
  });

  const NOW = at('2026-03-10T10:00:00');
  const timed = (id: string, from: string, to: string, type = 'event') =>
    entry(id, { type, startAt: at(`2026-03-10T${from}:00`), endAt: at(`2026-03-10T${to}:00`), timeLabel: `${from}–${to}` });

  it('today: all-day first, then by start, with states and without todos', () => {
    const entries = [
      timed('later', '15:00', '16:00'),
      timed('past', '08:00', '09:00', 'focus'),
      timed('now', '09:30', '10:30'),
      timed('next', '11:00', '11:00', 'plan'),
      entry('allday', { allDay: true, type: 'plan', typeLabel: '计划' }),
      timed('todo', '07:00', '07:00', 'todo'),
    ];
    expect(agendaRows(entries, '2026-03-10', '2026-03-10', NOW).map((r) => [r.entry.id, r.state, r.meta])).toEqual([
      ['allday', 'later', '计划'],
      ['past', 'past', '事件 · 08:00–09:00'],
      ['now', 'now', '事件 · 09:30–10:30'],
      ['next', 'next', '事件'],
      ['later', 'later', '事件 · 15:00–16:00'],
    ]);
    expect(agendaTitle('2026-03-10', '2026-03-10')).toBe('今天 · 周二');
  });

  it('another day lists its todos and has no states', () => {
    const rows = agendaRows([timed('todo', '07:00', '07:00', 'todo')], '2026-03-10', '2026-03-11', NOW);
    expect(rows.map((r) => [r.entry.id, r.state])).toEqual([['todo', null]]);
    expect(agendaTitle('2026-03-10', '2026-03-11')).toBe('3月10日 · 周二');
    expect(agendaTitle('2026-03-15', '2026-03-11')).toBe('3月15日 · 周日');
  });
});
