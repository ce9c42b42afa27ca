import { describe, expect, it } from 'vitest';
import { createScheduleEntries, scheduleTimeLabel, todoDisplayOccurrences } from './schedule_entries';

const at = (text: string) => new Date(text).getTime();
const NOW = at('2026-03-10T09:00:00');
const event = { id: 'E1', name: '跑步', icon: '🏃', color: '#ff112233', task_list_id: 'L1', status: 'normal' };

describe('event records', () => {
  it.each([
    ['a record with an end', { end_timestamp: at('2026-03-10T08:45:00') }, 45, at('2026-03-10T08:45:00')],
    ['a quick record (no end) lasts 30 minutes', { end_timestamp: null }, 30, at('2026-03-10T08:30:00')],
    ['a record saved without an end lasts 1 minute', { end_timestamp: at('2026-03-10T08:00:00') }, 1, at('2026-03-10T08:00:00')],
  ])('%s', (_, fields, minutes, endAt) => {
    const [entry] = createScheduleEntries(
      { focusItems: [event], eventRecords: [{ id: 'R1', event_id: 'E1', start_timestamp: at('2026-03-10T08:00:00'), status: 'active', ...fields }] },
      NOW,
    );
    expect(entry).toMatchObject({
      id: 'event-R1', type: 'event', name: '跑步', date: '2026-03-10', durationMinutes: minutes, endAt, allDay: false,
      color: '#112233', icon: '🏃', taskListId: 'L1',
    });
  });

  it('names a record of a missing event and skips deleted and unstarted ones', () => {
    const entries = createScheduleEntries(
      {
        eventRecords: [
          { id: 'R1', event_id: 'gone', start_timestamp: at('2026-03-10T08:00:00'), status: 'active' },
          { id: 'R2', event_id: 'E1', start_timestamp: at('2026-03-10T08:00:00'), status: 'deleted' },
          { id: 'R3', event_id: 'E1', start_timestamp: 0, status: 'active' },
        ],
      },
      NOW,
    );
    expect(entries.map((e) => [e.id, e.name, e.icon, e.color])).toEqual([['event-R1', '未知事件', '📌', 'var(--color-primary)']]);
  });
});

describe('focus sessions', () => {
  const todos = [
    { id: 'T1', name: '写周报', task_list_id: 'L2', quadrant: 'URGENT_IMPORTANT', is_completed: true, status: 'active' },
    { id: 'S1', name: '子任务', task_list_id: 'L2', parent_id: 'T1', status: 'active' },
  ];
  const session = (id: string, fields: Record<string, unknown>) => ({
    id, start_time: at('2026-03-10T07:00:00'), end_time: at('2026-03-10T07:25:00'), duration: 1500, status: 'normal', ...fields,
  });

  it('reads the target kind, skips subtodos and short or dead sessions', () => {
    const entries = createScheduleEntries(
      {
        focusItems: [event],
        todos,
        plans: [{ id: 'P1', name: '读书', plan_group_id: 'G1', status: 'active' }],
        planGroups: [{ id: 'G1', task_list_id: 'L3' }],
        focusSessions: [
          session('a', { focus_item_id: 'E1', entity_type: 'event' }),
          session('b', { entity_id: 'T1' }),
          session('c', { entity_id: 'P1', entity_type: 'plan' }),
          session('d', { entity_id: 'S1', entity_type: 'todo' }),
          session('e', { focus_item_id: 'E1', duration: 59 }),
          session('f', { focus_item_id: 'E1', status: 'deleted' }),
          session('g', { focus_item_id: 'nobody', focus_item_name: '旧事件', end_time: 0, duration: 90 }),
        ],
      },
      NOW,
    );
    expect(entries.map((e) => [e.id, e.name, e.icon, e.color, e.taskListId, e.durationMinutes])).toEqual([
      ['focus-a', '跑步', '🏃', '#112233', 'L1', 25],
      ['focus-b', '写周报', 'mdi:checkbox-marked-outline', '#e53935', 'L2', 25],
      ['focus-c', '读书', 'mdi:bullseye', 'var(--color-primary)', 'L3', 25],
      ['focus-g', '旧事件', '📌', 'var(--color-primary)', null, 2],
    ]);
    expect(entries.find((e) => e.id === 'focus-g')?.endAt).toBe(at('2026-03-10T07:01:30'));
  });
});

describe('todos', () => {
  const daily = {
    id: 'D', name: '背单词', task_list_id: 'L1', due_date: at('2026-03-08T00:00:00'), repeat_type: 'DAILY',
    execution_model_version: 2, status: 'active', quadrant: 'NOT_URGENT_IMPORTANT',
  };

  it('a completed execution hides the projection of its day; a cancelled one hides it without an entry', () => {
    const occurrences = todoDisplayOccurrences(
      [daily],
      [
        { id: 'x1', todo_id: 'D', scheduled_at: at('2026-03-08T00:00:00'), execution_status: 'COMPLETED', completed_at: at('2026-03-08T21:00:00'), status: 'active' },
        { id: 'x2', todo_id: 'D', scheduled_at: at('2026-03-09T00:00:00'), execution_status: 'cancelled', status: 'active' },
      ],
      '2026-03-08',
      '2026-03-10',
    );
    expect(occurrences.map((o) => [o.key, o.todo.is_completed === true, o.dates])).toEqual([
      ['D:2026-03-08', true, ['2026-03-08']],
      ['D:2026-03-10', false, ['2026-03-10']],
    ]);
  });

  it('timed and all-day entries, a cross-day band and a completion on its own day', () => {
    const entries = createScheduleEntries(
      {
        todos: [
          { id: 'A', name: '开会', task_list_id: 'L1', due_date: '2026-03-10', due_time: '14:00', end_time: '15:30', status: 'active' },
          { id: 'B', name: '', task_list_id: 'L1', due_date: '2026-03-11', schedule_mode: 'RANGE', is_all_day: true, end_date: '2026-03-12', status: 'active' },
          { id: 'C', name: '交水费', task_list_id: 'L1', due_date: '2026-03-01', is_completed: true, completed_at: at('2026-03-09T18:20:00'), status: 'active' },
        ],
        projectionStart: '2026-03-01',
        projectionEnd: '2026-03-31',
      },
      NOW,
    );
    expect(entries.map((e) => [e.id, e.name, e.date, e.allDay, e.durationMinutes, scheduleTimeLabel(e), e.continuityKey ?? null])).toEqual([
      ['todo-B:2026-03-11-1', '未命名待办', '2026-03-12', true, 0, '全天', 'todo:B:2026-03-11'],
      ['todo-B:2026-03-11-0', '未命名待办', '2026-03-11', true, 0, '全天', 'todo:B:2026-03-11'],
      ['todo-A:2026-03-10-0', '开会', '2026-03-10', false, 90, '14:00', null],
      ['todo-C:completed:2026-03-09-0', '交水费', '2026-03-09', true, 0, '全天', null],
    ]);
    expect(entries[3].startAt).toBe(at('2026-03-09T18:20:00'));
    expect(entries[1].startAt).toBe(at('2026-03-11T12:00:00'));
  });

  it('projects from 1 January of last year to 31 December of the year after next by default', () => {
    const once = (id: string, due: string) => ({ id, name: id, task_list_id: 'L1', due_date: due, status: 'active' });
    const entries = createScheduleEntries(
      { todos: [once('before', '2024-12-31'), once('first', '2025-01-01'), once('last', '2028-12-31'), once('after', '2029-01-01')] },
      NOW,
    );
    expect(entries.map((e) => e.name)).toEqual(['last', 'first']);
  });
});

describe('plan check-ins and naps', () => {
  it('timed at creation on its own day, all-day at 12:00 when entered later; naps only when given', () => {
    const input = {
      plans: [{ id: 'P1', name: '', plan_group_id: 'G1', status: 'active' }, { id: 'P2', name: '旧', status: 'deleted' }],
      planGroups: [{ id: 'G1', task_list_id: 'L3' }],
      planCompletionRecords: [
        { id: 'c1', plan_id: 'P1', date: '20260310', created_at: at('2026-03-10T07:40:00'), status: 'active' },
        { id: 'c2', plan_id: 'P1', date: '2026-03-08', created_at: at('2026-03-10T07:41:00'), status: 'active' },
        { id: 'c3', plan_id: 'P2', date: '2026-03-08', created_at: 1, status: 'active' },
        { id: 'c4', plan_id: 'P1', date: '', created_at: 1, status: 'active' },
      ],
    };
    const naps = [{ id: 'n1', start_time: at('2026-03-09T13:00:00'), end_time: at('2026-03-09T13:40:00'), status: 'active' }];
    expect(createScheduleEntries(input, NOW).map((e) => [e.id, e.name, e.allDay, e.startAt, e.endAt - e.startAt, e.taskListId])).toEqual([
      ['plan-c1', '未命名计划', false, at('2026-03-10T07:40:00'), 1_800_000, 'L3'],
      ['plan-c2', '未命名计划', true, at('2026-03-08T12:00:00'), 1_800_000, 'L3'],
    ]);
    expect(createScheduleEntries({ ...input, sleepNaps: naps }, NOW).map((e) => [e.id, e.durationMinutes, e.color])).toContainEqual([
      'nap-n1', 40, 'var(--color-nap)',
    ]);
  });
});
