import { describe, expect, test } from 'vitest';
import {
  addDate, addDays, datesBetween, inclusiveTodoDayCount, normalizeTodoDate, todoDateTimestamp,
} from './todo_days';
import { ADJUSTED_WORKDAYS, HOLIDAYS, isWorkday, nextWorkdayOrSame } from './holidays';

const zone = Intl.DateTimeFormat().resolvedOptions().timeZone;

describe('reading stored dates', () => {
  const local = (y: number, m: number, d: number, h = 0) => new Date(y, m - 1, d, h).getTime();
  test.each([
    ['null', null, ''],
    ['empty text', '', ''],
    ['eight digits', '20250301', '2025-03-01'],
    ['eight digits that are no date', '20250231', ''],
    ['ISO date', '2025-03-01', '2025-03-01'],
    ['ISO date-time keeps its date part', '2025-03-01T23:30:00Z', '2025-03-01'],
    ['local milliseconds', local(2025, 3, 1, 13), '2025-03-01'],
    ['local seconds', local(2025, 3, 1, 13) / 1000, '2025-03-01'],
    ['numeric text in milliseconds', String(local(2025, 3, 1, 13)), '2025-03-01'],
    ['English date text is no date', 'March 1, 2025', ''],
    ['slashed date text is no date', '2025/03/01', ''],
    ['garbage', 'soon', ''],
    ['an object', { day: 1 }, ''],
  ])('%s', (_name, value, key) => {
    expect(normalizeTodoDate(value)).toBe(key);
  });

  test('a day is stored as the milliseconds of its local midnight', () => {
    const ms = todoDateTimestamp('2025-03-09') as number;
    expect(new Date(ms).getHours()).toBe(0);
    expect(normalizeTodoDate(ms)).toBe('2025-03-09');
    expect(todoDateTimestamp('nope')).toBeNull();
  });
});

describe('day arithmetic on keys', () => {
  test.each([
    ['2025-01-31', 1, 'MONTH', '2025-02-28'],
    ['2024-01-31', 1, 'MONTH', '2024-02-29'],
    ['2025-02-28', 1, 'MONTH', '2025-03-28'],
    ['2025-11-30', 3, 'MONTH', '2026-02-28'],
    ['2024-02-29', 1, 'YEAR', '2025-02-28'],
    ['2025-03-03', 2, 'WEEK', '2025-03-17'],
    ['2025-12-31', 1, 'DAY', '2026-01-01'],
    ['2025-03-01', -1, 'DAY', '2025-02-28'],
  ])('addDate(%s, %i, %s) = %s', (day, n, unit, expected) => {
    expect(addDate(day, n, unit)).toBe(expected);
  });

  test('steps over daylight-saving changes land on whole days', () => {
    // America/New_York springs forward on 2025-03-09 and falls back on 2025-11-02.
    expect(addDays('2025-03-08', 1)).toBe('2025-03-09');
    expect(addDays('2025-03-09', 1)).toBe('2025-03-10');
    expect(addDays('2025-11-01', 2)).toBe('2025-11-03');
    const days = datesBetween('2025-03-07', '2025-03-11');
    expect(days).toEqual(['2025-03-07', '2025-03-08', '2025-03-09', '2025-03-10', '2025-03-11']);
    for (const day of days) expect(new Date(todoDateTimestamp(day) as number).getHours()).toBe(0);
    expect(inclusiveTodoDayCount('2025-03-08', '2025-03-10')).toBe(3);
    expect(inclusiveTodoDayCount(todoDateTimestamp('2025-10-31'), todoDateTimestamp('2025-11-03'))).toBe(4);
  });

  test('day counts fall back to 1', () => {
    expect(inclusiveTodoDayCount('2025-05-03', '2025-05-01')).toBe(1);
    expect(inclusiveTodoDayCount('', '2025-05-01')).toBe(1);
    expect(datesBetween('2025-05-03', '2025-05-01')).toEqual([]);
  });

  test('the suite runs in the zone its project asks for', () => {
    expect(['Asia/Shanghai', 'America/New_York']).toContain(zone);
    if (process.env.TZ) expect(zone).toBe(process.env.TZ);
  });
});

describe('working days', () => {
  test('the table holds 13 ranges of holidays and 11 adjusted working days', () => {
    expect(HOLIDAYS.size).toBe(1 + 8 + 3 + 5 + 3 + 8 + 3 + 9 + 3 + 5 + 3 + 3 + 7);
    expect(ADJUSTED_WORKDAYS.size).toBe(11);
  });

  test.each([
    ['2025-09-26', true], // Friday
    ['2025-09-27', false], // Saturday
    ['2025-09-28', true], // adjusted Sunday
    ['2025-10-01', false],
    ['2025-10-08', false], // holiday on a Wednesday
    ['2025-10-11', true], // adjusted Saturday
    ['2026-02-14', true],
    ['2026-02-23', false], // holiday on a Monday
    ['2024-12-31', true], // outside the table: Tuesday
    ['2027-01-01', true], // outside the table: a Friday
    ['2027-01-02', false],
  ])('%s is a working day: %s', (day, expected) => {
    expect(isWorkday(day)).toBe(expected);
  });

  test.each([
    ['2025-09-27', '2025-09-28'],
    ['2025-10-01', '2025-10-09'],
    ['2025-10-09', '2025-10-09'],
    ['2026-12-31', '2026-12-31'],
    ['2027-01-02', '2027-01-04'], // across the end of the table
    ['2024-12-28', '2024-12-30'],
  ])('next working day from %s is %s', (day, expected) => {
    expect(nextWorkdayOrSame(day)).toBe(expected);
  });
});
