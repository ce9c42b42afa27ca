import { describe, expect, it } from 'vitest';
import { createEmptySyncData, type SyncData } from '../core/sync_data';
import {
  buildFocusTargets, focusMinutesByTarget, focusPlanText, focusTotalText, readEventFocusPlan, shownFocusTarget, switchPlanMode,
  targetFromQuery, targetOfRow, updateFocusTargetPreference, writeEventFocusPlan, type FocusPlan,
} from './focus_targets';

const pref = (p: Record<string, unknown>) => ({ extra_info: JSON.stringify({ focusPreference: p }) });

describe('readEventFocusPlan', () => {
  it.each<[string, Record<string, unknown>, Partial<FocusPlan>]>([
    ['nothing stored: a 25/5 pomodoro, unlimited', {}, { mode: 'pomodoro', focusMinutes: 25, restMinutes: 5, pomodoroCount: 0 }],
    ['focus 3 reads as 25', pref({ focusDuration: 3 }), { focusMinutes: 25 }],
    ['focus 200 is held to 120, rest 90 to 60', pref({ focusDuration: 200, restDuration: 90 }), { focusMinutes: 120, restMinutes: 60 }],
    ['rest 0 falls back to 5', pref({ restDuration: 0 }), { restMinutes: 5 }],
    ['"4次" is four rounds', pref({ repeatType: '4次' }), { pomodoroCount: 4 }],
    ['"12" is twelve rounds', pref({ repeatType: '12' }), { pomodoroCount: 12 }],
    ['"无限" is unlimited', pref({ repeatType: '无限' }), { pomodoroCount: 0 }],
    ['"abc" is unlimited', pref({ repeatType: 'abc' }), { pomodoroCount: 0 }],
    ['the row\'s own fields when no preference', { target_duration: 40, rest_duration: 10, repeatType: '2次' }, { focusMinutes: 40, restMinutes: 10, pomodoroCount: 2 }],
    ['the preference before the row', { target_duration: 40, ...pref({ focusDuration: 50 }) }, { focusMinutes: 50 }],
    ['"正计时" row mode: open count-up', { focus_item_mode: '正计时', target_duration: 40 }, { mode: 'timer', focusMinutes: 0, restMinutes: 0 }],
    ['"计时器" as mode with a target', { mode: '计时器', ...pref({ focusDuration: 90 }) }, { mode: 'timer', focusMinutes: 90 }],
    ['timer target 300 is held to 240', pref({ timerMode: 'timer', focusDuration: 300 }), { mode: 'timer', focusMinutes: 240 }],
    ['timer target NaN is open', pref({ timerMode: 'timer', focusDuration: 'x' }), { mode: 'timer', focusMinutes: 0 }],
    ['unreadable extra_info reads as {}', { extra_info: '{oops', target_duration: 30 }, { focusMinutes: 30 }],
    ['an array extra_info reads as {}', { extra_info: '[1]' }, { focusMinutes: 25 }],
  ])('%s', (_name, row, expected) => {
    expect(readEventFocusPlan(row, false)).toMatchObject({ ...expected, autoNext: false });
  });

  it('writes the four keys, keeps other keys, and reads back the same plan', () => {
    const row = { id: 'e', extra_info: JSON.stringify({ eventGoal: { a: 1 }, focusPreference: { other: 'x' } }) };
    const plan: FocusPlan = { mode: 'pomodoro', focusMinutes: 45, restMinutes: 10, pomodoroCount: 3, autoNext: true };
    const written = writeEventFocusPlan(row, plan);
    expect(JSON.parse(written.extra_info)).toEqual({
      eventGoal: { a: 1 },
      focusPreference: { other: 'x', timerMode: 'pomodoro', focusDuration: 45, restDuration: 10, repeatType: '3次' },
    });
    expect(readEventFocusPlan(written, true)).toEqual(plan);
    expect(JSON.parse(writeEventFocusPlan(row, { ...plan, pomodoroCount: 0 }).extra_info).focusPreference.repeatType).toBe('无限');
  });
});

describe('updateFocusTargetPreference', () => {
  const data = (): SyncData => ({ ...createEmptySyncData(), todos: [{ id: 't1', name: 'a', updated_at: 1 }], plans: [{ id: 'p1', ...pref({ timerMode: 'pomodoro', focusDuration: 25, restDuration: 5, repeatType: '无限' }) }] });
  const plan: FocusPlan = { mode: 'pomodoro', focusMinutes: 25, restMinutes: 5, pomodoroCount: 0, autoNext: true };

  it('replaces the row of the target and stamps it', () => {
    const d = data();
    const next = updateFocusTargetPreference(d, { entityType: 'todo', entityId: 't1' }, { ...plan, focusMinutes: 30 }, 99);
    expect((next.todos as Record<string, unknown>[])[0]).toMatchObject({ id: 't1', updated_at: 99 });
    expect(readEventFocusPlan((next.todos as Record<string, unknown>[])[0], true).focusMinutes).toBe(30);
    expect((d.todos as Record<string, unknown>[])[0].updated_at).toBe(1);
  });

  it.each([
    ['a missing row', { entityType: 'event_item' as const, entityId: 'nope' }, plan],
    ['the same plan (autoNext is not stored)', { entityType: 'plan' as const, entityId: 'p1' }, { ...plan, autoNext: false }],
  ])('returns the data unchanged for %s', (_n, target, p) => {
    const d = data();
    expect(updateFocusTargetPreference(d, target, p, 99)).toBe(d);
  });
});

describe('buildFocusTargets', () => {
  const lists = [{ id: 'L', status: 'active', sort_order: 0 }, { id: 'X', status: 'archived' }];
  const events = [
    { id: 'e2', name: 'B', status: 'normal', sort_order: 2, icon: 'emoji:📘', color: '#112233' },
    { id: 'e1', name: 'A', status: 'normal', sort_order: 1, task_list_id: 'L' },
    { id: 'e-off', name: 'off', status: 'normal', enable_focus: false },
    { id: 'e-arch', name: 'arch', status: 'archived' },
    { id: 'e-list', name: 'in archived list', status: 'normal', task_list_id: 'X' },
  ];
  const todos = [
    { id: 't1', name: 'todo', status: 'active' },
    { id: 't-done', name: 'done', status: 'active', is_completed: true },
    { id: 't-sub', name: 'sub', status: 'active', parent_id: 't1' },
    { id: 't-ab', name: 'abandoned', status: 'ABANDONED' },
    { id: 't-list', name: 'listed', status: 'active', task_list_id: 'X' },
  ];
  const groups = [{ id: 'g', status: 'active', task_list_id: 'L' }, { id: 'g-off', status: 'deleted' }, { id: 'g-x', status: 'active', task_list_id: 'X' }];
  const plans = [
    { id: 'p1', name: 'plan', plan_group_id: 'g', record_type: 'CHECK_IN' },
    { id: 'p-link', name: 'linked', plan_group_id: 'g', record_type: 'LINKED_FOCUS_DURATION' },
    { id: 'p-done', name: 'closed', plan_group_id: 'g', status: 'completed' },
    { id: 'p-g', name: 'dead group', plan_group_id: 'g-off' },
    { id: 'p-x', name: 'archived list', plan_group_id: 'g-x' },
  ];

  it('lists events, then todos, then plans, leaving out what cannot be focused on', () => {
    const targets = buildFocusTargets(events, todos, plans, groups, lists);
    expect(targets.map((t) => t.key)).toEqual(['event_item:e1', 'event_item:e2', 'todo:t1', 'plan:p1']);
    expect(targets[1]).toMatchObject({ name: 'B', icon: 'emoji:📘', color: '#112233', task_list_id: null });
    expect(targets[3]).toMatchObject({ task_list_id: 'L', icon: 'mdi:target' });
  });

  it('selects from the URL in the order todo, plan, event, and only available targets', () => {
    const targets = buildFocusTargets(events, todos, plans, groups, lists);
    expect(targetFromQuery({ eventId: 'e1', todoId: 't1', planId: 'p1' }, targets)).toEqual({ entityType: 'todo', entityId: 't1' });
    expect(targetFromQuery({ eventId: 'e1', todoId: 't-done', planId: 'p1' }, targets)).toEqual({ entityType: 'plan', entityId: 'p1' });
    expect(targetFromQuery({ eventId: 'e1', planId: 'p-link' }, targets)).toEqual({ entityType: 'event_item', entityId: 'e1' });
    expect(targetFromQuery({ eventId: 'e-off' }, targets)).toBeNull();
  });

  it('shows the selected todo, or keeps it while its run goes on after it was completed', () => {
    const targets = buildFocusTargets(events, todos, plans, groups, lists);
    expect(shownFocusTarget({ entityType: 'todo', entityId: 't1' }, 'e2', targets, false)?.key).toBe('todo:t1');
    const kept = targetOfRow('todo', todos[1]);
    expect(shownFocusTarget({ entityType: 'todo', entityId: 't-done' }, 'e2', targets, true, () => kept)?.key).toBe('todo:t-done');
    expect(shownFocusTarget({ entityType: 'todo', entityId: 't-done' }, 'e2', targets, false, () => kept)?.key).toBe('event_item:e2');
    expect(shownFocusTarget(null, 'gone', targets, false)?.key).toBe('event_item:e1');
    expect(shownFocusTarget(null, null, [], false)).toBeNull();
  });
});

describe('plan texts and the mode switch', () => {
  const base: FocusPlan = { mode: 'pomodoro', focusMinutes: 3, restMinutes: 2, pomodoroCount: 0, autoNext: true };
  it.each<[FocusPlan, FocusPlan['mode'], number, number]>([
    [base, 'timer', 0, 0],
    [{ ...base, mode: 'timer', focusMinutes: 0, restMinutes: 0 }, 'pomodoro', 5, 5],
    [{ ...base, mode: 'timer', focusMinutes: 200, restMinutes: 0 }, 'pomodoro', 120, 5],
    [{ ...base, focusMinutes: 45, restMinutes: 10 }, 'pomodoro', 45, 10],
  ])('switching %j to %s gives focus %i and rest %i', (plan, mode, focus, rest) => {
    expect(switchPlanMode(plan, mode)).toMatchObject({ mode, focusMinutes: focus, restMinutes: rest });
  });

  it.each<[FocusPlan, string]>([
    [{ ...base, focusMinutes: 25 }, '番茄钟 · 25 分钟'],
    [{ ...base, mode: 'timer', focusMinutes: 60 }, '正计时 · 60 分钟'],
    [{ ...base, mode: 'timer', focusMinutes: 0 }, '正计时 · 持续计时'],
  ])('card text of %j is %s', (plan, text) => expect(focusPlanText(plan)).toBe(text));

  it.each([[45, '45 分钟'], [60, '1 小时'], [65, '1 小时 5 分钟'], [0, '0 分钟']])('total %i min reads %s', (m, t) =>
    expect(focusTotalText(m)).toBe(t));

  it('sums the counted minutes per target, rounding each session', () => {
    const totals = focusMinutesByTarget([
      { entity_type: 'event', entity_id: 'e1', duration: 89 },
      { entity_type: '', focus_item_id: 'e1', duration: 150 },
      { entity_type: 'todo', entity_id: 't1', duration: 600 },
      { entity_type: 'todo', entity_id: 't1', duration: 59 },
      { entity_type: 'todo', entity_id: 't1', duration: 600, status: 'deleted' },
    ]);
    expect(Object.fromEntries(totals)).toEqual({ 'event_item:e1': 4, 'todo:t1': 10 });
  });
});
