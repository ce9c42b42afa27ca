import { describe, expect, it } from 'vitest';
import { createEmptySyncData, type SyncData } from '../core/sync_data';
import { EMPTY_STYLE, type NoteLine } from './note_body';
import { builtinTemplates, placeholderLine } from './journal_review';
import {
  computeSnapshot, durationText, hasData, hierarchy, historyBody, resolvePlaceholders, snapshotBody, snapshotText,
} from './review_snapshot';

// One Wednesday, 2024-05-15, in local time.
const at = (day: number, h: number, m = 0) => new Date(2024, 4, day, h, m).getTime();
const MIDNIGHT = at(15, 0);
const ids = () => {
  let n = 0;
  return () => `id-${(n += 1)}`;
};

function fixture(): SyncData {
  return {
    ...createEmptySyncData(),
    task_lists: [
      { id: 'life', name: '生活', type: 'NORMAL', sort_order: 0, status: 'active' },
      { id: 'work', name: '工作', type: 'TODO', sort_order: 1, status: 'active' },
      { id: 'okr', name: '学习目标', type: 'GOAL', sort_order: 2, status: 'active' },
    ],
    goals: [{ id: 'g', task_list_id: 'okr', title: '读完十本书', status: 'active' }],
    plan_groups: [{ id: 'pg', task_list_id: 'okr', name: '阅读', sort_order: 0, status: 'active' }],
    plans: [
      { id: 'read', plan_group_id: 'pg', name: '读书', unit: '页', record_type: 'QUANTIFIED', sort_order: 0, status: 'active' },
      { id: 'listen', plan_group_id: 'pg', name: '听力', unit: '分钟', record_type: 'QUANTIFIED', sort_order: 1, status: 'completed' },
    ],
    plan_completion_records: [
      { id: 'c1', plan_id: 'read', date: '2024-05-15', completed_amount: 10, focus_session_id: 's1', note: ' 读完第三章 ', status: 'active' },
      { id: 'c2', plan_id: 'listen', date: '2024-05-15', completed_amount: 20, focus_session_id: 's5', note: '', status: 'active' },
      { id: 'c3', plan_id: 'read', date: '2024-05-16', completed_amount: 5, status: 'active' },
    ],
    focus_items: [{ id: 'run', name: '跑步', task_list_id: 'life', status: 'normal' }],
    event_records: [{ id: 'r1', event_id: 'run', start_timestamp: at(15, 20), end_timestamp: at(15, 20, 30), status: 'active' }],
    todos: [
      { id: 't1', task_list_id: 'work', name: '写周报', is_completed: true, completed_at: at(15, 18), note: '发给组长', status: 'active' },
      { id: 't2', task_list_id: 'work', name: '买菜', is_completed: false, due_date: MIDNIGHT, status: 'active' },
      { id: 't3', task_list_id: 'work', parent_id: 't1', name: '子待办', is_completed: true, completed_at: at(15, 17), status: 'active' },
    ],
    focus_sessions: [
      { id: 's1', entity_type: 'plan', entity_id: 'read', start_time: at(15, 9, 10), duration: 25 * 60, status: 'normal' },
      { id: 's2', entity_type: 'event', entity_id: 'run', focus_item_name: '跑步', start_time: at(15, 14), duration: 35 * 60, reflection: '状态好' },
      { id: 's3', entity_type: 'todo', entity_id: 't2', start_time: at(15, 11), duration: 30, status: 'normal' },
      { id: 's4', entity_type: 'todo', entity_id: 't2', start_time: at(16, 9), duration: 600, status: 'normal' },
      { id: 's5', entity_type: 'plan', entity_id: 'listen', start_time: at(15, 7), duration: 20 * 60, is_manual_entry: true, status: 'normal' },
    ],
  };
}

const REVIEW = { startDate: '2024-05-15', endDate: '2024-05-15', taskListId: null, planGroupId: null };

describe('computeSnapshot on one day of records', () => {
  const snapshot = computeSnapshot(fixture(), REVIEW, { planProgress: (plan) => (plan.id === 'read' ? { target: 300, ratio: 0.1234 } : { target: 0, ratio: 0 }) });

  it('totals only valid sessions inside the window', () => {
    expect(snapshot).toMatchObject({ start: '2024-05-15', end: '2024-05-15', minutes: 80, focusCount: 3, noItemMinutes: 0, averageDailyFocusMinutes: 80 });
    expect(snapshot.items).toEqual([{ name: '跑步', value: 35 }, { name: '读书', value: 25 }, { name: '听力', value: 20 }]);
    expect(snapshot.hours.flatMap((m, h) => (m ? [[h, m]] : []))).toEqual([[7, 20], [9, 25], [14, 35]]);
  });

  it('renders each block', () => {
    expect(snapshotText(snapshot, 'EXECUTION')).toBe([
      '累计专注：1小时20分钟',
      '【读书】完成10页，专注25分钟，当前进度12.3%',
      '【听力】完成20分钟',
      '✅【写周报】已完成',
      '❌【买菜】未完成',
      '【跑步】记录2次，专注35分钟',
    ].join('\n'));
    // A session credited to a plan record shows once, as the plan's entry; sub-todos never show.
    expect(snapshotText(snapshot, 'HISTORY')).toBe([
      '时间轴：5.15',
      '2024-05-15 07:00 听力', '手动记录专注时长：20min，完成量：20分钟',
      '2024-05-15 09:10 读书', '专注时长：25min，完成量：10页，备注：读完第三章',
      '2024-05-15 14:00 跑步', '专注时长：35min，备注：状态好',
      '2024-05-15 18:00 写周报', '已完成，备注：发给组长',
      '2024-05-15 20:00 跑步', '记录时长：30min',
    ].join('\n'));
    expect(snapshotText(snapshot, 'FOCUS_DATA')).toBe('专注数据：5.15\n执行记录：5\n专注次数：3\n专注时长：80min');
    expect(snapshotText(snapshot, 'FOCUS_ITEMS')).toBe('专注事项数据详情：5.15\n跑步：35分钟\n读书：25分钟\n听力：20分钟');
    expect(snapshotText(snapshot, 'FOCUS_HOURS')).toBe('专注时段分布：5.15\n07:00 20分钟\n09:00 25分钟\n14:00 35分钟');
  });

  it('narrows to a task list or a plan group', () => {
    const work = computeSnapshot(fixture(), { ...REVIEW, taskListId: 'work' });
    expect(work.executions.map((e) => e.name)).toEqual(['写周报', '买菜']);
    expect(work.minutes).toBe(0);
    const group = computeSnapshot(fixture(), { ...REVIEW, taskListId: 'okr', planGroupId: 'pg' });
    expect(group.executions.map((e) => [e.kind, e.name])).toEqual([['PLAN', '读书'], ['PLAN', '听力']]);
    expect(group.history.map((h) => h.id)).toEqual(['plan:c2', 'plan:c1']);
    // A plan group of another list is no filter at all.
    expect(computeSnapshot(fixture(), { ...REVIEW, taskListId: 'life', planGroupId: 'pg' }).executions.map((e) => e.name)).toEqual(['跑步']);
  });

  it('averages focus per day that had focus', () => {
    const data = fixture();
    const two = computeSnapshot(data, { ...REVIEW, endDate: '2024-05-16' });
    // 25 + 35 + 20 on the 15th, 10 on the 16th.
    expect([two.minutes, two.averageDailyFocusMinutes]).toEqual([90, 45]);
    expect(two.executions.find((e) => e.name === '读书')?.detail).toBe('完成15页，专注25分钟');
    expect(snapshotText(two, 'HISTORY').split('\n')[0]).toBe('时间轴：5.15-5.16');
    expect(snapshotText(computeSnapshot(data, { ...REVIEW, startDate: '2023-12-30', endDate: '2024-01-02' }), 'FOCUS_DATA').split('\n')[0])
      .toBe('专注数据：2023.12.30-2024.1.2');
  });
});

describe('bodies and placeholders', () => {
  const empty = computeSnapshot(createEmptySyncData(), REVIEW);
  const bold16 = (text: string, muted = false): NoteLine => ({ kind: 'p', spans: [{ text, bold: true }], style: { ...EMPTY_STYLE, size: 16, muted } });
  const blank: NoteLine = { kind: 'p', spans: [], style: { ...EMPTY_STYLE } };

  it('the execution block is ordinary text lines grouped by kind', () => {
    const snapshot = computeSnapshot(fixture(), { ...REVIEW, taskListId: 'work' });
    expect(snapshotBody(snapshot, 'EXECUTION')).toEqual([
      bold16('累计专注：0分钟', true), blank, bold16('待办：'), bold16('✅【写周报】已完成', true), bold16('❌【买菜】未完成', true), blank,
    ]);
  });

  it('other kinds are one read-only block carrying the snapshot', () => {
    const [line] = snapshotBody(empty, 'FOCUS_DATA', ids());
    expect(line.reviewBlock).toEqual({ id: 'id-1', kind: 'FOCUS_DATA', text: '专注数据：5.15\n执行记录：0\n专注次数：0\n专注时长：0min', snapshot: empty });
  });

  it('the basic template on an empty span keeps the execution lines and drops kinds without data', () => {
    const basic = builtinTemplates('2024-05-15')[1];
    const resolved = resolvePlaceholders([...basic.lines, placeholderLine('FOCUS_HOURS'), placeholderLine('FOCUS_DATA')], empty, ids());
    expect(resolved[1]).toEqual(bold16('累计专注：0分钟', true));
    expect(resolved.some((l) => l.reviewBlock?.kind === 'FOCUS_HOURS')).toBe(false);
    expect(resolved.filter((l) => l.reviewBlock).map((l) => l.reviewBlock?.kind)).toEqual(['FOCUS_DATA']);
    expect(hasData(empty, 'EXECUTION') && hasData(empty, 'FOCUS_DATA') && !hasData(empty, 'HISTORY') && !hasData(empty, 'FOCUS_ITEMS')).toBe(true);
  });

  it('a history entry becomes three lines; an unknown time shows the date alone', () => {
    expect(historyBody({ id: 'todo:x', timestamp: MIDNIGHT, name: '写周报', detail: '', timeKnown: false })).toEqual([
      { kind: 'p', spans: [{ text: '2024-05-15', bold: false }], style: { ...EMPTY_STYLE, size: 12, muted: true } },
      bold16('写周报'),
      blank,
    ]);
  });

  it.each([[0, '0分钟'], [59, '59分钟'], [60, '1小时'], [61, '1小时1分钟'], [125, '2小时5分钟'], [2.5, '2.5分钟']])('durationText(%d)', (m, text) => {
    expect(durationText(m)).toBe(text);
  });
});

describe('hierarchy', () => {
  it('outlines goal lists, their plan groups and live or completed plans', () => {
    const data = fixture();
    (data.plans as Record<string, unknown>[]).push({ id: 'gone', plan_group_id: 'pg', name: '删掉的', status: 'deleted' });
    (data.task_lists as Record<string, unknown>[]).push({ id: 'okr2', name: '健身', type: 'goal', sort_order: 3, status: 'active' });
    expect(hierarchy(data).map((n) => [n.level, n.text])).toEqual([
      [0, 'O1 读完十本书'], [1, 'KR1 阅读'], [2, '#读书'], [2, '#听力'], [0, 'O2 健身'],
    ]);
  });
});
