import { describe, expect, it } from 'vitest';
import {
  addCalendarMonths, buildSavedCountdown, COUNTDOWN_COLORS, countdownClock, countdownFormOf, countdownNumberRuns, countdownParts,
  countdownsForList, effectiveTargetAt, formatTargetLabel, repeatTypeLabel, type CountdownForm, type CountdownLike,
} from './countdown_model';

// Local wall-clock moments, so every case reads the same in any zone the suite runs in.
const at = (y: number, m: number, d: number, h = 0, min = 0) => new Date(y, m - 1, d, h, min).getTime();
const DAY = 86_400_000;
const cd = (fields: CountdownLike): CountdownLike => ({ id: 'c1', title: '倒数', ...fields });

describe('effectiveTargetAt', () => {
  it.each<[string, CountdownLike, number, number]>([
    ['one-time ahead', { target_at: at(2025, 5, 1) }, at(2025, 1, 1), at(2025, 5, 1)],
    ['one-time passed stays on its target', { target_at: at(2024, 5, 1), repeat_type: 'none' }, at(2025, 1, 1), at(2024, 5, 1)],
    ['repeat upper-cased is read', { target_at: at(2025, 1, 1, 8), repeat_type: 'DAILY' }, at(2025, 3, 10, 9), at(2025, 3, 11, 8)],
    ['daily at its own moment moves on', { target_at: at(2025, 1, 1, 8), repeat_type: 'daily' }, at(2025, 3, 10, 8), at(2025, 3, 11, 8)],
    ['daily later that day', { target_at: at(2025, 1, 1, 8), repeat_type: 'daily' }, at(2025, 3, 10, 7, 59), at(2025, 3, 10, 8)],
    ['weekly keeps the weekday', { target_at: at(2025, 1, 6, 20), repeat_type: 'weekly' }, at(2025, 3, 12), at(2025, 3, 17, 20)],
    ['monthly from the 31st clamps to February 28', { target_at: at(2025, 1, 31), repeat_type: 'monthly' }, at(2025, 2, 1), at(2025, 2, 28)],
    ['monthly from the 31st stays on the 28th after February', { target_at: at(2025, 1, 31), repeat_type: 'monthly' }, at(2025, 3, 1), at(2025, 3, 28)],
    ['monthly from the 31st in a leap year clamps to the 29th', { target_at: at(2024, 1, 31), repeat_type: 'monthly' }, at(2024, 2, 1), at(2024, 2, 29)],
    ['monthly from the 31st, years on, stays on the 28th', { target_at: at(2019, 1, 31, 9), repeat_type: 'monthly' }, at(2025, 7, 20), at(2025, 7, 28, 9)],
    ['monthly from the 30th before any February', { target_at: at(2025, 3, 30), repeat_type: 'monthly' }, at(2025, 4, 2), at(2025, 4, 30)],
    ['yearly on 29 February moves to the 28th', { target_at: at(2024, 2, 29), repeat_type: 'yearly' }, at(2024, 3, 1), at(2025, 2, 28)],
    ['yearly on 29 February stays on the 28th in the next leap year', { target_at: at(2024, 2, 29), repeat_type: 'yearly' }, at(2027, 3, 1), at(2028, 2, 28)],
    ['yearly solar keeps month and day', { target_at: at(2000, 10, 1, 7, 30), repeat_type: 'yearly' }, at(2025, 10, 1, 8), at(2026, 10, 1, 7, 30)],
    [
      'lunar yearly 八月十五 follows the lunar calendar',
      { target_at: at(2020, 10, 1), repeat_type: 'yearly', calendar_type: 'lunar', lunar_month: 8, lunar_day: 15, lunar_leap: false },
      at(2025, 1, 1),
      at(2025, 10, 6),
    ],
    [
      'lunar yearly on its day, after its time, goes to next year',
      { target_at: at(2020, 10, 1, 9), repeat_type: 'yearly', calendar_type: 'LUNAR', lunar_month: 8, lunar_day: 15 },
      at(2025, 10, 6, 10),
      at(2026, 9, 25, 9),
    ],
    [
      'lunar leap month only in the years that have it',
      { target_at: at(2025, 7, 25), repeat_type: 'yearly', calendar_type: 'lunar', lunar_month: 6, lunar_day: 1, lunar_leap: true },
      at(2025, 7, 1),
      at(2025, 7, 25),
    ],
    [
      'lunar date that never comes again keeps its stored target',
      { target_at: at(2020, 1, 1), repeat_type: 'yearly', calendar_type: 'lunar', lunar_month: 1, lunar_day: 1, lunar_leap: true },
      at(2025, 1, 1),
      at(2020, 1, 1),
    ],
    ['a lunar countdown without its lunar date repeats as a solar year', { target_at: at(2020, 10, 1), repeat_type: 'yearly', calendar_type: 'lunar' }, at(2025, 1, 1), at(2025, 10, 1)],
    ['target stored in seconds by another client', { target_at: at(2025, 5, 1) / 1000 }, at(2025, 1, 1), at(2025, 5, 1)],
    ['seconds target of a daily repeat', { target_at: at(2025, 1, 1, 6) / 1000, repeat_type: 'daily' }, at(2025, 3, 3, 12), at(2025, 3, 4, 6)],
    ['unknown repeat reads as one-time', { target_at: at(2024, 1, 1), repeat_type: 'hourly' }, at(2025, 1, 1), at(2024, 1, 1)],
  ])('%s', (_name, countdown, now, expected) => {
    expect(new Date(effectiveTargetAt(cd(countdown), now))).toEqual(new Date(expected));
  });

  // Rows from other clients: each must come back at once, never walking step by step.
  it.each<[string, unknown, string, boolean]>([
    ['missing', undefined, 'monthly', false],
    ['NaN', Number.NaN, 'daily', false],
    ['text', 'soon', 'yearly', false],
    ['infinite', Number.POSITIVE_INFINITY, 'weekly', false],
    ['beyond any date', -1e300, 'monthly', false],
    ['epoch, read as seconds', 1, 'daily', true],
    ['ancient but real', -8e15, 'monthly', true],
    ['ancient yearly', -8e15, 'yearly', true],
    ['ancient weekly', -8e15, 'weekly', true],
  ])('a %s target returns at once', (_name, target, repeat, finite) => {
    const now = at(2025, 6, 1, 12);
    const result = effectiveTargetAt(cd({ target_at: target, repeat_type: repeat }), now);
    expect(Number.isFinite(result)).toBe(finite);
    if (finite) expect(result).toBeGreaterThan(now);
  }, 1000);

  it('steps from a clamped day keep it clamped, as one step after another would', () => {
    let moment = new Date(at(2023, 1, 31, 7));
    const countdown = cd({ target_at: moment.getTime(), repeat_type: 'monthly' });
    for (let i = 0; i < 30; i += 1) {
      moment = addCalendarMonths(moment, 1);
      expect(new Date(effectiveTargetAt(countdown, moment.getTime() - 1))).toEqual(moment);
    }
  });
});

describe('addCalendarMonths', () => {
  it.each<[number, number, number]>([
    [at(2025, 1, 31, 10), 1, at(2025, 2, 28, 10)],
    [at(2024, 1, 31), 1, at(2024, 2, 29)],
    [at(2025, 3, 31), -1, at(2025, 2, 28)],
    [at(2025, 12, 15), 2, at(2026, 2, 15)],
    [at(2024, 2, 29), 12, at(2025, 2, 28)],
  ])('%s + %s months', (from, n, expected) => {
    expect(addCalendarMonths(from, n)).toEqual(new Date(expected));
  });
});

describe('countdownParts', () => {
  const now = at(2025, 1, 10, 12);
  it.each<[string, CountdownLike, number, Partial<ReturnType<typeof countdownParts>>]>([
    ['2.5 days ahead', { target_at: now + 2.5 * DAY }, now, { big: '3', small: '天', direction: '还有', past: false }],
    ['2.5 days after a one-time target', { target_at: now - 2.5 * DAY }, now, { big: '2', small: '', direction: '已经', past: true }],
    ['at its target moment', { target_at: now }, now, { big: '0', small: '', direction: '已经', past: true }],
    ['30 days ahead stays in days', { target_at: now + 30 * DAY }, now, { big: '30', small: '天' }],
    ['exactly 31 days ahead is a month', { target_at: at(2025, 2, 10, 12) }, now, { big: '1', small: '月' }],
    ['a month and days', { target_at: at(2025, 3, 4) }, at(2025, 2, 1), { big: '1', small: '月3天' }],
    ['400 days ahead is a year and a month without days', { target_at: now + 400 * DAY }, now, { big: '1', small: '年1月' }],
    ['two whole years', { target_at: at(2027, 1, 10, 12) }, now, { big: '2', small: '年' }],
    ['31 days whose month count corrects to 0 shows days', { target_at: at(2025, 2, 1, 9) }, at(2025, 1, 1, 10), { big: '31', small: '天' }],
    ['a repeating countdown never turns past', { target_at: at(2024, 1, 1), repeat_type: 'daily' }, now, { direction: '还有', past: false, big: '1' }],
    ['a lunar date with no later occurrence counts up', { target_at: at(2020, 1, 1), repeat_type: 'yearly', calendar_type: 'lunar', lunar_month: 1, lunar_day: 1, lunar_leap: true }, now, { direction: '已经', past: true }],
    ['an unreadable target', { target_at: 'x' }, now, { big: '--', small: '', caption: '距离 -- 还有', past: false }],
  ])('%s', (_name, countdown, when, expected) => {
    expect(countdownParts(cd(countdown), when)).toMatchObject(expected);
  });

  it.each<[string, string]>([
    ['#4c9a6a', '#4c9a6a'],
    ['4c9a6a', 'var(--color-primary)'],
    ['#4c9a6a80', 'var(--color-primary)'],
  ])('background %s gives the accent %s', (value, accent) => {
    expect(countdownParts(cd({ target_at: now + DAY, background_value: value }), now).accent).toBe(accent);
  });

  it('writes the caption from the effective target and the direction', () => {
    expect(countdownParts(cd({ target_at: at(2020, 3, 8, 9, 5), repeat_type: 'yearly' }), now).caption).toBe('距离 每年3月8日 09:05 还有');
    expect(countdownParts(cd({ target_at: at(2024, 12, 25) }), now).caption).toBe('距离 2024/12/25 已经');
  });
});

describe('formatTargetLabel', () => {
  it.each<[string, CountdownLike, number, string]>([
    ['one-time without a time', {}, at(2025, 3, 8), '2025/3/8'],
    ['one-time with a time', { repeat_type: 'none' }, at(2025, 3, 8, 7, 5), '2025/3/8 07:05'],
    ['daily', { repeat_type: 'daily' }, at(2025, 3, 8, 21, 30), '每天 21:30'],
    ['daily at midnight has no time', { repeat_type: 'daily' }, at(2025, 3, 8), '每天'],
    ['weekly on a Sunday', { repeat_type: 'weekly' }, at(2025, 3, 9), '每周日'],
    ['weekly on a Monday with a time', { repeat_type: 'weekly' }, at(2025, 3, 10, 0, 30), '每周一 00:30'],
    ['monthly', { repeat_type: 'monthly' }, at(2025, 2, 28), '每月28日'],
    ['yearly solar', { repeat_type: 'yearly' }, at(2025, 10, 1), '每年10月1日'],
    ['yearly lunar', { repeat_type: 'yearly', calendar_type: 'lunar' }, at(2025, 10, 6), '每年八月十五'],
    ['yearly lunar in a leap month', { repeat_type: 'yearly', calendar_type: 'lunar' }, at(2025, 7, 25, 8), '每年闰六月初一 08:00'],
    ['lunar one-time reads as a solar date', { repeat_type: 'none', calendar_type: 'lunar' }, at(2025, 10, 6), '2025/10/6'],
    ['not a moment', {}, Number.NaN, '--'],
  ])('%s', (_name, countdown, target, expected) => {
    expect(formatTargetLabel(cd(countdown), target)).toBe(expected);
  });

  it('labels repeats, and anything else as 不重复', () => {
    expect(['none', 'daily', 'weekly', 'monthly', 'yearly', 'YEARLY', 'hourly', undefined].map(repeatTypeLabel)).toEqual([
      '不重复', '每天', '每周', '每月', '每年', '每年', '不重复', '不重复',
    ]);
  });
});

describe('card and counter texts', () => {
  it.each<[string, string, Array<[string, boolean]>]>([
    ['3', '天', [['3', true], ['天', false]]],
    ['2', '', [['2', true], ['天', false]]],
    ['1', '年3月', [['1', true], ['年', false], ['3', true], ['月', false]]],
    ['--', '', [['--天', false]]],
  ])('%s%s splits into runs', (big, small, runs) => {
    expect(countdownNumberRuns({ big, small }).map((r) => [r.text, r.digits])).toEqual(runs);
  });

  it('splits a distance into days and two-digit hours, minutes and seconds', () => {
    expect(countdownClock(3 * DAY + 4 * 3_600_000 + 5 * 60_000 + 6_999)).toEqual({ days: 3, hours: '04', minutes: '05', seconds: '06' });
    expect(countdownClock(-61_000)).toEqual({ days: 0, hours: '00', minutes: '01', seconds: '01' });
  });
});

describe('saving from the edit dialog', () => {
  const list = { id: 'L1' };
  const T = at(2025, 1, 10, 12);
  const newId = () => 'new-id';
  const form = (fields: Partial<CountdownForm>): CountdownForm => ({
    title: ' 春节 ', date: '2025-01-29', time: '', repeat: 'none', reminders: [], reminderTime: '', color: COUNTDOWN_COLORS[0], ...fields,
  });

  it('a new countdown: trimmed title, local midnight, defaults of the kept fields', () => {
    expect(buildSavedCountdown(form({}), null, list, T, newId)).toEqual({
      id: 'new-id', task_list_id: 'L1', title: '春节', calendar_type: 'solar', target_at: at(2025, 1, 29), lunar_month: null, lunar_day: null,
      lunar_leap: null, repeat_type: 'none', reminders: '', reminder_time: null, background_type: 'color', background_value: '#e57e2a',
      background_full_value: null, display_unit: 'd', card_style: 'big_number', status: 'active', created_at: T, updated_at: T,
    });
  });

  it.each<[string, Partial<CountdownForm>]>([
    ['a blank title', { title: '  ' }],
    ['no date', { date: '' }],
    ['a date that does not exist', { date: '2025-02-30' }],
    ['a time that does not exist', { time: '25:00' }],
  ])('saves nothing for %s', (_name, fields) => {
    expect(buildSavedCountdown(form(fields), null, list, T, newId)).toBeNull();
  });

  it.each<[string, Partial<CountdownForm>, string, number | null]>([
    ['only an hour before: no reminder time even when typed', { reminders: ['ONE_HOUR'], reminderTime: '08:30' }, 'ONE_HOUR', null],
    ['a day before without a time', { reminders: ['ONE_DAY'], reminderTime: '' }, 'ONE_DAY', null],
    ['a day before with a time', { reminders: ['ONE_DAY'], reminderTime: '08:30' }, 'ONE_DAY', 510],
    ['codes in table order', { reminders: ['ONE_WEEK', 'ON_TIME', 'TEN_MINUTES'], reminderTime: '21:00' }, 'ON_TIME,TEN_MINUTES,ONE_WEEK', 1260],
  ])('reminders: %s', (_name, fields, codes, minutes) => {
    const saved = buildSavedCountdown(form(fields), null, list, T, newId)!;
    expect([saved.reminders, saved.reminder_time]).toEqual([codes, minutes]);
  });

  const lunar: CountdownLike = {
    id: 'c9', task_list_id: 'L0', title: '中秋', calendar_type: 'lunar', target_at: at(2025, 10, 6, 19), lunar_month: 8, lunar_day: 15, lunar_leap: false,
    repeat_type: 'yearly', reminders: '', reminder_time: null, background_type: 'image', background_value: '#5b87c7',
    background_full_value: 'https://pictures.example/moon.jpg', display_unit: 'w', card_style: 'small', status: 'active', created_at: 5, updated_at: 6, extra: 'kept',
  };

  it('editing keeps what the dialog does not change, and the lunar date while the day stays', () => {
    const saved = buildSavedCountdown(countdownFormOf(lunar), lunar, list, T, newId)!;
    expect(saved).toMatchObject({
      id: 'c9', task_list_id: 'L1', calendar_type: 'lunar', target_at: at(2025, 10, 6, 19), lunar_month: 8, lunar_day: 15, lunar_leap: false,
      background_type: 'image', background_value: '#5b87c7', background_full_value: 'https://pictures.example/moon.jpg', display_unit: 'w',
      card_style: 'small', created_at: 5, updated_at: T, extra: 'kept',
    });
  });

  it('a lunar countdown moved to another day takes the lunar date of that day', () => {
    const saved = buildSavedCountdown({ ...countdownFormOf(lunar), date: '2025-07-25' }, lunar, list, T, newId)!;
    expect(saved).toMatchObject({ lunar_month: 6, lunar_day: 1, lunar_leap: true, target_at: at(2025, 7, 25, 19) });
  });

  it('changing only the colour drops the picture and makes the background a colour', () => {
    const saved = buildSavedCountdown({ ...countdownFormOf(lunar), color: '#4c9a6a' }, lunar, list, T, newId)!;
    expect(saved).toMatchObject({ background_type: 'color', background_value: '#4c9a6a', background_full_value: null });
  });

  it('an unreadable stored colour shows as the first and stays stored when not changed', () => {
    const odd = { ...lunar, background_value: 'teal' };
    expect(countdownFormOf(odd).color).toBe(COUNTDOWN_COLORS[0]);
    expect(buildSavedCountdown(countdownFormOf(odd), odd, list, T, newId)).toMatchObject({ background_value: 'teal', background_type: 'image' });
  });

  it('the form reads the stored time only when it is not midnight, and the reminder time as a clock', () => {
    expect(countdownFormOf({ ...lunar, reminders: 'ONE_DAY,bogus', reminder_time: 545 })).toMatchObject({
      date: '2025-10-06', time: '19:00', repeat: 'yearly', reminders: ['ONE_DAY'], reminderTime: '09:05',
    });
    expect(countdownFormOf({ target_at: at(2025, 1, 1) }).time).toBe('');
  });
});

describe('countdownsForList', () => {
  it('keeps the active countdowns of the list, soonest occurrence first, unreadable ones last', () => {
    const now = at(2025, 6, 1);
    const rows: CountdownLike[] = [
      { id: 'later', task_list_id: 'L', target_at: at(2025, 12, 1) },
      { id: 'broken', task_list_id: 'L', target_at: 'x' },
      { id: 'repeat', task_list_id: 'L', target_at: at(2020, 6, 3), repeat_type: 'yearly' },
      { id: 'gone', task_list_id: 'L', target_at: at(2025, 6, 2), status: 'deleted' },
      { id: 'other', task_list_id: 'M', target_at: at(2025, 6, 2) },
    ];
    expect(countdownsForList(rows, 'L', now).map((c) => c.id)).toEqual(['repeat', 'later', 'broken']);
  });
});
