import { describe, expect, it } from 'vitest';
import {
  canSaveFocusDuration, focusSessionDetails, focusSessionNotes, isCountedFocusSession, isLiveFocusSession,
  sessionDurationMinutes, sessionEndMs, totalFocusMinutes,
} from './focus_sessions';

describe('session rules', () => {
  it.each<[unknown, boolean]>([[59, false], [59.9, false], [60, true], [Infinity, false], [NaN, false], ['600', false]])(
    'canSaveFocusDuration(%s) = %s', (s, ok) => expect(canSaveFocusDuration(s)).toBe(ok));

  it.each<[Record<string, unknown>, boolean, boolean]>([
    [{ duration: 600 }, true, true],
    [{ status: 'ACTIVE', duration: 600 }, true, true],
    [{ status: 'normal', duration: 30 }, true, false],
    [{ status: 'deleted', duration: 600 }, false, false],
  ])('%j: live %s, counted %s', (s, live, counted) => {
    expect(isLiveFocusSession(s)).toBe(live);
    expect(isCountedFocusSession(s)).toBe(counted);
  });

  it('totals the counted minutes, each session rounded', () => {
    expect(totalFocusMinutes([{ duration: 89 }, { duration: 90 }, { duration: 30 }, { duration: 600, status: 'deleted' }])).toBe(3);
  });

  it('derives the end and the minutes from whichever fields exist', () => {
    expect(sessionEndMs({ start_time: 1000, duration: 60 })).toBe(61_000);
    expect(sessionDurationMinutes({ start_time: 0, end_time: 150_000 })).toBe(3);
    expect(sessionDurationMinutes({ duration: 10 })).toBe(1);
  });
});

describe('notes of a recorded run', () => {
  it('round-trips the mode and notes, and reads plain text as notes without a mode', () => {
    expect(focusSessionDetails({ notes: focusSessionNotes('timer', '好') })).toEqual({ mode: 'timer', notes: '好' });
    expect(focusSessionDetails({ notes: focusSessionNotes('pomodoro') })).toEqual({ mode: 'pomodoro', notes: '' });
    expect(focusSessionDetails({ notes: '  随手记  ' })).toEqual({ mode: null, notes: '随手记' });
    expect(focusSessionDetails({ notes: '{"other":1}' })).toEqual({ mode: null, notes: '{"other":1}' });
  });
});
