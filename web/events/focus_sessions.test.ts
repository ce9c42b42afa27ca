import { describe, expect, test } from 'vitest';
import {
  applyFocusEdit, buildManualFocusSession, focusEditDraft, formatSessionSummary, linkableFocusSessions, sessionBelongsToEntity,
  takenFocusIds, toLocalInput, type FocusSession,
} from './focus_sessions';

const at = (y: number, m: number, d: number, h = 0, mi = 0, s = 0) => new Date(y, m - 1, d, h, mi, s).getTime();

describe('the session summary', () => {
  const start = at(2026, 3, 5, 9, 5);
  test.each<[string, Partial<FocusSession>, string]>([
    ['end, minutes and mood', { start_time: start, end_time: at(2026, 3, 5, 9, 30), duration: 1500, mood: 'focused' }, '2026-03-05 · 09:05 - 09:30 · 25分钟 · 🤩'],
    ['end from the duration when no end is stored', { start_time: start, end_time: null, duration: 3600 }, '2026-03-05 · 09:05 - 10:05 · 60分钟'],
    ['the start alone when the end is not later', { start_time: start, end_time: start, duration: 0 }, '2026-03-05 · 09:05 · 1分钟'],
    ['at least one minute, unknown mood left out', { start_time: start, end_time: at(2026, 3, 5, 9, 5, 20), duration: 20, mood: 'sleepy' }, '2026-03-05 · 09:05 - 09:05 · 1分钟'],
  ])('%s', (_name, session, text) => {
    expect(formatSessionSummary({ id: 's', ...session })).toBe(text);
  });
});

describe('sessions of an entity', () => {
  test.each<[string, Partial<FocusSession>, string, string, boolean]>([
    ['event by entity id, no type', { entity_id: 'e1' }, 'event_item', 'e1', true],
    ['event by the legacy "event" type', { entity_id: 'e1', entity_type: 'EVENT' }, 'event_item', 'e1', true],
    ['event by focus item id whatever the type', { entity_id: 'x', entity_type: 'todo', focus_item_id: 'e1' }, 'event_item', 'e1', true],
    ['event: another id', { entity_id: 'e2' }, 'event_item', 'e1', false],
    ['todo needs the type', { entity_id: 't1', entity_type: 'todo' }, 'todo', 't1', true],
    ['todo: a session on an event of the same id', { entity_id: 't1' }, 'todo', 't1', false],
    ['plan falls back to focus_item_id', { focus_item_id: 'p1', entity_type: 'plan' }, 'plan', 'p1', true],
    ['deleted session', { entity_id: 't1', entity_type: 'todo', status: 'deleted' }, 'todo', 't1', false],
    ['status "active" counts', { entity_id: 't1', entity_type: 'todo', status: 'active' }, 'todo', 't1', true],
  ])('%s', (_name, session, type, id, expected) => {
    expect(sessionBelongsToEntity({ id: 's', ...session }, type, id)).toBe(expected);
  });

  test('taken ids: non-empty, trimmed, without the current one', () => {
    expect([...takenFocusIds(['a', '', null, ' b ', 'c', undefined, 'a'], 'c')].sort()).toEqual(['a', 'b']);
    expect([...takenFocusIds(['a'], null)]).toEqual(['a']);
  });
});

describe('linkable sessions', () => {
  const anchor = at(2026, 3, 10, 20, 0); // the record is dated the 10th; today may be later
  const s = (id: string, start: number, extra: Partial<FocusSession> = {}): FocusSession => ({ id, start_time: start, duration: 1500, ...extra });
  const sessions = [
    s('day-start', at(2026, 3, 10, 0, 0)),
    s('day-end', at(2026, 3, 10, 23, 59, 59)),
    s('next-day', at(2026, 3, 11, 0, 0)),
    s('day-before', at(2026, 3, 9, 12, 0)),
    s('six-before', at(2026, 3, 4, 0, 0)),
    s('seven-before', at(2026, 3, 3, 23, 59)),
    s('taken', at(2026, 3, 10, 8, 0)),
    s('deleted', at(2026, 3, 10, 9, 0), { status: 'deleted' }),
  ];
  const taken = takenFocusIds(['taken', 'mine'], 'mine');

  test('"当天" lists the anchor day only, newest first, without taken or deleted sessions', () => {
    expect(linkableFocusSessions(sessions, anchor, 1, taken).map((x) => x.id)).toEqual(['day-end', 'day-start']);
  });

  test('"近7天" adds the six days before', () => {
    expect(linkableFocusSessions(sessions, anchor, 7, taken).map((x) => x.id)).toEqual(['day-end', 'day-start', 'day-before', 'six-before']);
  });

  test('the session linked to the record being edited is offered', () => {
    const mine = s('mine', at(2026, 3, 10, 10, 0));
    expect(linkableFocusSessions([mine], anchor, 1, taken).map((x) => x.id)).toEqual(['mine']);
  });
});

describe('the manual session', () => {
  const base = { entityType: 'todo', entityId: 't1', entityName: '读书', mood: 'focused', reflection: '  好  ' };

  test('builds the linked manual entry', () => {
    const result = buildManualFocusSession({ ...base, start: '2026-03-10T09:00', end: '2026-03-10T09:25' }, () => 'new-id');
    expect(result).toEqual({
      session: {
        id: 'new-id', focus_item_id: 't1', entity_id: 't1', focus_item_name: '读书', entity_type: 'todo',
        start_time: at(2026, 3, 10, 9), end_time: at(2026, 3, 10, 9, 25), duration: 1500, mood: 'focused', reflection: '好',
        status: 'normal', is_manual_entry: true,
      },
    });
  });

  test.each([
    ['end before start', '2026-03-10T09:00', '2026-03-10T08:59', '结束时间需要晚于开始时间'],
    ['end equal to start', '2026-03-10T09:00', '2026-03-10T09:00', '结束时间需要晚于开始时间'],
    ['no time', '', '2026-03-10T09:00', '请选择有效的开始和结束时间'],
    ['impossible date', '2026-02-30T09:00', '2026-03-10T09:00', '请选择有效的开始和结束时间'],
  ])('refuses %s', (_name, start, end, error) => {
    expect(buildManualFocusSession({ ...base, start, end })).toEqual({ error });
  });

  test('refuses a session under a minute before anything is created', () => {
    const ids: string[] = [];
    const result = buildManualFocusSession({ ...base, start: '2026-03-10T09:00', end: '2026-03-10T09:00:30' }, () => {
      ids.push('x');
      return 'x';
    });
    expect(result).toEqual({ error: '专注时长至少为 1 分钟' });
    expect(ids).toEqual([]);
  });
});

describe('editing a session', () => {
  const stored: FocusSession = {
    id: 's1', start_time: at(2026, 3, 10, 9, 0, 17), end_time: at(2026, 3, 10, 9, 25, 40), duration: 1523, mood: 'normal',
    notes: JSON.stringify({ kavroFocusSession: { timerMode: 'pomodoro', notes: '第一章' } }), reflection: null,
  };

  test('the mood alone keeps the stored times and duration, to the second', () => {
    const result = applyFocusEdit(stored, { ...focusEditDraft(stored), mood: 'focused' });
    expect(result).toMatchObject({ session: { start_time: stored.start_time, end_time: stored.end_time, duration: 1523, mood: 'focused' } });
  });

  test('a moved end gives new times and duration; a 50 s session is refused', () => {
    const moved = applyFocusEdit(stored, { ...focusEditDraft(stored), end: '2026-03-10T10:00' });
    expect(moved).toMatchObject({ session: { start_time: stored.start_time, end_time: at(2026, 3, 10, 10), duration: 3583 } });
    const late = { ...stored, start_time: at(2026, 3, 10, 9, 0, 10) };
    const short = applyFocusEdit(late, { ...focusEditDraft(late), end: '2026-03-10T09:01' });
    expect(short).toEqual({ error: '专注时长至少为 1 分钟' });
  });

  test('notes keep their timer-mode wrapper; plain notes are trimmed or null', () => {
    const draft = focusEditDraft(stored);
    expect(draft.notes).toBe('第一章');
    const wrapped = applyFocusEdit(stored, { ...draft, notes: ' 第二章 ', reflection: '  ' });
    expect(wrapped).toMatchObject({ session: { reflection: null } });
    expect(JSON.parse(String((wrapped as { session: FocusSession }).session.notes))).toEqual({ kavroFocusSession: { timerMode: 'pomodoro', notes: '第二章' } });
    const plain = { ...stored, notes: '{not json' };
    expect(focusEditDraft(plain).notes).toBe('{not json');
    expect(applyFocusEdit(plain, { ...focusEditDraft(plain), notes: '   ' })).toMatchObject({ session: { notes: null } });
  });

  test('the draft reads local date-time inputs', () => {
    expect(focusEditDraft(stored).start).toBe(toLocalInput(stored.start_time as number));
    expect(focusEditDraft(stored).start).toBe('2026-03-10T09:00');
  });
});
