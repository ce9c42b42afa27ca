import { describe, expect, it } from 'vitest';
import type { FocusTimerStatus } from './timer_ledger';
import {
  flipLabel, flipParts, focusButtons, focusRoundCaption, overviewDuration, readReflectionDraft, readTimerStyle, recordDayHeading,
  REFLECTION_DRAFT_KEY, writeReflectionDraft,
} from './focus_faces';

describe('focusRoundCaption', () => {
  it.each<[string, FocusTimerStatus, number, number, string | null]>([
    ['pomodoro', 'idle', 0, 4, null],
    ['pomodoro', 'completed', 2, 4, null],
    ['timer', 'focusing', 0, 0, null],
    ['pomodoro', 'focusing', 0, 4, '第 1 / 4 轮'],
    ['pomodoro', 'paused', 1, 0, '第 2 轮'],
    ['pomodoro', 'resting', 1, 4, '休息中 · 第 1 / 4 轮'],
    ['pomodoro', 'resting_paused', 2, 0, '休息中 · 第 2 轮'],
    ['pomodoro', 'awaiting_rest', 0, 4, '专注超时'],
    ['pomodoro', 'awaiting_focus', 1, 4, '休息超时'],
  ])('%s %s after %i of %i rounds: %s', (mode, status, completedRounds, pomodoroCount, caption) => {
    expect(focusRoundCaption({ mode: mode as 'pomodoro' | 'timer', status, completedRounds, pomodoroCount })).toBe(caption);
  });
});

describe('buttons under the face', () => {
  it.each<[FocusTimerStatus, string[]]>([
    ['focusing', ['暂停', '停止']],
    ['paused', ['继续', '停止']],
    ['resting', ['跳过休息', '停止']],
    ['resting_paused', ['跳过休息', '停止']],
    ['awaiting_rest', ['开始休息', '结束']],
    ['awaiting_focus', ['继续专注', '结束']],
    ['idle', []],
  ])('%s: %j', (status, labels) => expect(focusButtons(status).map((b) => b.label)).toEqual(labels));

  it('"停止" and "结束" both stop the run', () => {
    expect(focusButtons('focusing')[1].action).toBe('stop');
    expect(focusButtons('awaiting_focus')[1].action).toBe('stop');
  });
});

describe('flip face reading', () => {
  it.each<[string, boolean, { hours: number; minutes: string; seconds: string }, string]>([
    ['1:05:30', false, { hours: 1, minutes: '05', seconds: '30' }, '1小时05分30秒'],
    ['00:30:00', false, { hours: 0, minutes: '30', seconds: '00' }, '30分00秒'],
    ['04:59', true, { hours: 0, minutes: '04', seconds: '59' }, '04分59秒，休息中'],
    ['garbage', false, { hours: 0, minutes: '00', seconds: '00' }, '00分00秒'],
  ])('%s', (text, resting, parts, label) => {
    expect(flipParts(text)).toEqual(parts);
    expect(flipLabel(text, resting)).toBe(label);
  });
});

describe('overview and record texts', () => {
  it.each<[number, string, string]>([[45, '45', 'm'], [60, '1', 'h'], [120, '2', 'h'], [590, '9.8', 'h'], [600, '10', 'h'], [659, '11', 'h']])(
    '%i minutes show %s %s', (minutes, value, unit) => expect(overviewDuration(minutes)).toEqual({ value, unit }));

  it.each<[Date, string]>([
    [new Date(2026, 11, 17, 23, 0), '今天'],
    [new Date(2026, 11, 16, 1, 0), '昨天'],
    [new Date(2026, 2, 5), '3月5日 周四'],
    [new Date(2025, 11, 31), '2025年12月31日 周三'],
  ])('%s is headed %s', (day, heading) => expect(recordDayHeading(day, new Date(2026, 11, 17, 8))).toBe(heading));

  it.each([['flip', 'flip'], ['room', 'room'], ['ring', 'ring'], ['cube', 'ring'], [undefined, 'ring']])('face %s reads %s', (v, f) =>
    expect(readTimerStyle(v)).toBe(f));

  it('keeps the reflection draft only while it has text', () => {
    const storage = window.localStorage;
    writeReflectionDraft('心得', storage);
    expect(readReflectionDraft(storage)).toBe('心得');
    writeReflectionDraft('', storage);
    expect(storage.getItem(REFLECTION_DRAFT_KEY)).toBeNull();
  });
});
