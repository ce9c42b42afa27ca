import { describe, expect, it } from 'vitest';
import {
  adoptSessionTimes, endShiftLabel, END_SHIFTS, initialRecordEditorState, recordClock, recordEditorChoices, sessionClockMismatch, shiftedEndValue,
} from './record_editor';
import { toLocalInput } from './focus_sessions';

const MIN = 60_000;
// 2026-12-17 (a Thursday) at 09:41 local time.
const NOW = new Date(2026, 11, 17, 9, 41, 27).getTime();
const at = (day: number, h: number, m: number, s = 0) => new Date(2026, 11, day, h, m, s).getTime();

describe('where the record editor starts', () => {
  it('a new record from a day of last week: that day at the current hour and minute, 45 minutes long', () => {
    expect(initialRecordEditorState(null, '2026-12-10', NOW)).toEqual({
      startValue: '2026-12-10T09:41', endValue: '2026-12-10T10:26', hasEnd: true, focusSessionId: null,
    });
  });

  it.each([
    ['no day', null],
    ['a day that does not exist', '2026-02-30'],
    ['not a day key', 'yesterday'],
  ])('a new record with %s starts now', (_name, day) => {
    expect(initialRecordEditorState(null, day, NOW)).toMatchObject({ startValue: '2026-12-17T09:41', endValue: '2026-12-17T10:26', hasEnd: true });
  });

  it.each([
    ['with an end', { start_timestamp: at(16, 8, 0), end_timestamp: at(16, 8, 30), focus_session_id: 's1' }, '2026-12-16T08:30', true, 's1'],
    ['saved without an end (end equals start)', { start_timestamp: at(16, 8, 0), end_timestamp: at(16, 8, 0), focus_session_id: '' }, '2026-12-16T08:00', false, null],
    ['made by a quick record (no end)', { start_timestamp: at(16, 8, 0), end_timestamp: null }, '2026-12-16T08:00', false, null],
  ])('a stored record %s', (_name, record, endValue, hasEnd, session) => {
    expect(initialRecordEditorState({ id: 'r', ...record }, '2026-12-01', NOW)).toEqual({
      startValue: '2026-12-16T08:00', endValue, hasEnd, focusSessionId: session,
    });
  });
});

describe('end shifts', () => {
  it('offers -30, -10, -1, +1, +10, +30', () => {
    expect(END_SHIFTS.map(endShiftLabel)).toEqual(['-30', '-10', '-1', '+1', '+10', '+30']);
  });

  it.each([
    ['2026-12-17T10:26', 30, '2026-12-17T10:56'],
    ['2026-12-17T23:50', 10, '2026-12-18T00:00'],
    ['2027-01-01T00:00', -1, '2026-12-31T23:59'],
    ['', 10, ''],
    ['not a time', -30, 'not a time'],
  ])('%s moved by %i minutes is %s', (end, minutes, shifted) => {
    expect(shiftedEndValue(end, minutes)).toBe(shifted);
  });
});

describe('a linked session that disagrees with the record', () => {
  const record = { startValue: '2026-12-17T08:00', endValue: '2026-12-17T08:45', hasEnd: true, focusSessionId: null };
  const session = (startOffset: number, endOffset: number | null, duration = 45 * 60) => ({
    id: 's', start_time: at(17, 8, 0) + startOffset, end_time: endOffset === null ? null : at(17, 8, 45) + endOffset, duration,
  });

  it.each([
    ['starts and ends 30 s late', session(30_000, 30_000), false],
    ['starts 60 s late', session(MIN, 0), true],
    ['ends 60 s early', session(0, -MIN), true],
    ['has no end, its duration ends it on time', session(0, null), false],
    ['has no end, its duration ends it a minute late', session(0, null, 46 * 60), true],
  ])('with an end: a session that %s asks: %s', (_name, s, asks) => {
    const clock = recordClock(record)!;
    expect(sessionClockMismatch(s, clock.start, clock.end)).toBe(asks);
  });

  it('without an end: asks only when the session lasts more than a minute', () => {
    const clock = recordClock({ ...record, hasEnd: false })!;
    expect(clock.end).toBeNull();
    expect(sessionClockMismatch({ start_time: clock.start, duration: 60 }, clock.start, null)).toBe(false);
    expect(sessionClockMismatch({ start_time: clock.start, duration: 61 }, clock.start, null)).toBe(true);
  });

  it('adopting takes the session start and switches the end on when the session ends later', () => {
    const noEnd = { ...record, hasEnd: false };
    const s = { start_time: at(17, 7, 50), end_time: at(17, 8, 40), duration: 3000 };
    expect(adoptSessionTimes(noEnd, s)).toEqual({ ...noEnd, startValue: '2026-12-17T07:50', hasEnd: true, endValue: '2026-12-17T08:40' });
    const point = { start_time: at(17, 7, 50), end_time: at(17, 7, 50), duration: 0 };
    expect(adoptSessionTimes(noEnd, point)).toEqual({ ...noEnd, startValue: '2026-12-17T07:50' });
  });

  it('a record whose start does not read as a time cannot be compared', () => {
    expect(recordClock({ ...record, startValue: '' })).toBeNull();
  });
});

describe('what the record form offers', () => {
  const event = { id: 'E', dynamic_properties: JSON.stringify([{ id: 'b', name: '距离', type: 'NUMBER', sortOrder: 1 }, { id: 'a', name: '心情', type: 'TEXT', sortOrder: 0 }]) };
  const sessions = [
    { id: 's1', entity_type: 'event_item', entity_id: 'E', start_time: at(17, 7, 0), status: 'normal' },
    { id: 's2', focus_item_id: 'E', start_time: at(17, 8, 0) },
    { id: 's3', entity_type: 'todo', entity_id: 'E', start_time: at(17, 9, 0) },
    { id: 's4', entity_type: 'event_item', entity_id: 'E', status: 'deleted', start_time: at(17, 9, 0) },
  ];
  const records = [
    { id: 'r1', event_id: 'E', focus_session_id: 's1', status: 'active' },
    { id: 'r2', event_id: 'E', focus_session_id: 's2', status: 'deleted' },
    { id: 'r3', event_id: 'other', focus_session_id: 's2', status: 'active' },
    { id: 'r4', event_id: 'E', focus_session_id: '', status: 'active', property_values: '{"a":"好"}' },
  ];

  it('sessions of the event only; those of its other live records are taken, the current choice is not', () => {
    const forNew = recordEditorChoices({ event, record: null, records, sessions });
    expect(forNew.focusSessions.map((s) => s.id)).toEqual(['s1', 's2']);
    expect([...forNew.takenIds(null)]).toEqual(['s1']);
    expect([...forNew.takenIds('s1')]).toEqual([]);
    const editing = recordEditorChoices({ event, record: records[0], records, sessions });
    expect([...editing.takenIds('s1')]).toEqual([]);
  });

  it('properties in their stored order with the record values', () => {
    const choices = recordEditorChoices({ event, record: records[3], records, sessions });
    expect(choices.properties.map((p) => p.name)).toEqual(['心情', '距离']);
    expect(choices.initialPropertyValues).toEqual({ a: '好' });
  });

  it('keeps local text for the pickers', () => {
    expect(toLocalInput(at(17, 8, 5, 59))).toBe('2026-12-17T08:05');
  });
});
