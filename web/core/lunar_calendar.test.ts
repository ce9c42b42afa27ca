import { describe, expect, it } from 'vitest';
import {
  daysInLunarMonth, daysInLunarYear, festivalOf, LUNAR_INFO, lunarDateLabel, lunarDayLabel, lunarShortName, lunarToSolar,
  lunarToSolarDay, leapMonthDays, solarToLunar,
} from './lunar_calendar';

const lunar = (year: number, month: number, day: number, isLeap = false) => ({ year, month, day, isLeap });

describe('the lunar table', () => {
  it('has one entry per year with the published anchors', () => {
    expect(LUNAR_INFO).toHaveLength(201);
    expect([LUNAR_INFO[0], LUNAR_INFO[100], LUNAR_INFO[123], LUNAR_INFO[200]]).toEqual([0x04bd8, 0x0c960, 0x05b52, 0x0d520]);
  });

  it.each([
    // year, leap month days, year length
    [2023, 29, 384],
    [2020, 29, 384],
    [2024, 0, 354],
    [2025, 29, 384],
    [1900, 29, 384],
  ])('lunar %i: leap month of %i days, %i days in all', (year, leap, total) => {
    expect(leapMonthDays(year)).toBe(leap);
    expect(daysInLunarYear(year)).toBe(total);
  });

  it('reads month lengths from the month bits', () => {
    // 2023: 0x05b52 → months 1..12 = 0101 1011 0101 → 29 30 29 30 30 29 30 30 29 30 29 30
    expect(Array.from({ length: 12 }, (_, i) => daysInLunarMonth(2023, i + 1)))
      .toEqual([29, 30, 29, 30, 30, 29, 30, 30, 29, 30, 29, 30]);
  });
});

describe('conversion', () => {
  it.each([
    // Gregorian day, lunar date
    ['1900-01-31', lunar(1900, 1, 1)],
    ['1950-02-17', lunar(1950, 1, 1)],
    ['1990-01-27', lunar(1990, 1, 1)],
    ['2000-02-05', lunar(2000, 1, 1)],
    ['2020-10-01', lunar(2020, 8, 15)],
    ['2023-01-22', lunar(2023, 1, 1)],
    ['2023-03-21', lunar(2023, 2, 30)],
    ['2023-03-22', lunar(2023, 2, 1, true)],
    ['2023-04-20', lunar(2023, 3, 1)],
    ['2024-02-10', lunar(2024, 1, 1)],
    ['2025-01-28', lunar(2024, 12, 29)],
    ['2025-01-29', lunar(2025, 1, 1)],
    ['2026-02-17', lunar(2026, 1, 1)],
    ['2033-12-22', lunar(2033, 11, 1, true)],
    ['2050-01-23', lunar(2050, 1, 1)],
    ['2100-02-09', lunar(2100, 1, 1)],
  ])('%s is %o, and back', (day, expected) => {
    const [y, m, d] = day.split('-').map(Number);
    expect(solarToLunar(y, m, d)).toEqual(expected);
    expect(lunarToSolarDay(expected.year, expected.month, expected.day, expected.isLeap)).toEqual({ y, m, d });
  });

  it('round-trips every 37th day of the whole range', () => {
    const first = Date.UTC(1900, 0, 31) / 86_400_000;
    const last = Date.UTC(2101, 0, 28) / 86_400_000;
    for (let n = first; n <= last; n += 37) {
      const date = new Date(n * 86_400_000);
      const [y, m, d] = [date.getUTCFullYear(), date.getUTCMonth() + 1, date.getUTCDate()];
      const l = solarToLunar(y, m, d);
      expect(lunarToSolarDay(l.year, l.month, l.day, l.isLeap)).toEqual({ y, m, d });
    }
  });

  it('covers lunar 2100 to its last day and nothing after', () => {
    const last = solarToLunar(2101, 1, 28);
    expect(last).toEqual(lunar(2100, 12, daysInLunarMonth(2100, 12)));
    expect(solarToLunar(2101, 1, 29)).toEqual(lunar(1900, 1, 1));
    expect(solarToLunar(2101, 6, 1)).toEqual(lunar(1900, 1, 1));
    expect(solarToLunar(1899, 12, 31)).toEqual(lunar(1900, 1, 1));
    // Before lunar 1900 begins: the same fallback, not a day 0 or below.
    expect(solarToLunar(1900, 1, 30)).toEqual(lunar(1900, 1, 1));
  });

  it.each([
    ['day 30 of a 29-day month', 2023, 1, 30, false],
    ['a leap flag on a month that is not the leap month', 2023, 3, 1, true],
    ['a leap flag in a year without leap month', 2024, 2, 1, true],
    ['day 30 of a 29-day leap month', 2023, 2, 30, true],
    ['month 13', 2023, 13, 1, false],
    ['day 0', 2023, 1, 0, false],
    ['a year before 1900', 1899, 1, 1, false],
    ['a year after 2100', 2101, 1, 1, false],
  ])('lunarToSolar refuses %s', (_, year, month, day, leap) => {
    expect(lunarToSolar(year, month, day, leap)).toBeNull();
  });

  it('gives local midnight', () => {
    const date = lunarToSolar(2023, 2, 1, true) as Date;
    expect([date.getFullYear(), date.getMonth() + 1, date.getDate(), date.getHours()]).toEqual([2023, 3, 22, 0]);
  });
});

describe('labels and festivals', () => {
  it.each([
    [lunar(2000, 1, 1), '正月初一', '正月'],
    [lunar(2023, 2, 1, true), '闰二月初一', '闰二月'],
    [lunar(2023, 11, 20), '冬月二十', '二十'],
    [lunar(2024, 12, 21), '腊月廿一', '廿一'],
    [lunar(2024, 8, 30), '八月三十', '三十'],
    [lunar(2024, 1, 10), '正月初十', '初十'],
  ])('%o reads %s, short %s', (date, label, short) => {
    expect(lunarDateLabel(date)).toBe(label);
    expect(lunarShortName(date)).toBe(short);
  });

  it.each([
    ['the eve in a 29-day 腊月', 2025, 1, 28, '除夕'],
    ['the eve in a 30-day 腊月', 2024, 2, 9, '除夕'],
    ['the 29th of a 30-day 腊月 is not the eve', 2024, 2, 8, ''],
    ['春节', 2000, 2, 5, '春节'],
    ['a solar festival wins over 中秋', 2020, 10, 1, '国庆节'],
    ['中秋', 2024, 9, 17, '中秋'],
    ['元宵', 2024, 2, 24, '元宵'],
    ['腊八', 2025, 1, 7, '腊八'],
    ['小年', 2025, 1, 22, '小年'],
    ['情人节', 2024, 2, 14, '情人节'],
    ['闰二月初二 is not 龙抬头', 2023, 3, 23, ''],
    ['二月初二 is', 2023, 2, 21, '龙抬头'],
    ['the last lunar 2100 day is not an eve of an uncovered year', 2101, 1, 28, ''],
    ['a solar festival outside the lunar range', 1900, 1, 1, '元旦'],
    ['nothing lunar before 1900-01-31', 1900, 1, 30, ''],
  ])('%s', (_, y, m, d, festival) => {
    expect(festivalOf(y, m, d)).toBe(festival);
  });

  it.each([
    ['a festival', 2025, 1, 28, '除夕'],
    ['the first of a month', 2023, 3, 22, '闰二月'],
    ['a plain day', 2024, 9, 18, '十六'],
    ['before the lunar range', 1900, 1, 15, ''],
    ['after the lunar range', 2101, 3, 3, ''],
  ])('cell label: %s', (_, y, m, d, label) => {
    expect(lunarDayLabel(y, m, d)).toBe(label);
  });
});
