// The Chinese lunar calendar for the lunar years 1900 to 2100: conversion to and from Gregorian
// dates, month and day names, festivals and the label of a calendar cell. Day arithmetic runs on
// day numbers (`calendar_days`), never on milliseconds of a local time. Pure.
import { dayNumber, fromDayNumber, type Ymd } from './calendar_days';

export const MIN_YEAR = 1900;
export const MAX_LUNAR_YEAR = 2100;

/**
 * One entry per lunar year from 1900: low 4 bits the leap month (0 none), bit 0x10000 a 30-day
 * leap month, and 0x10000 >> m a 30-day month m.
 */
// prettier-ignore
export const LUNAR_INFO: readonly number[] = [
  0x04bd8, 0x04ae0, 0x0a570, 0x054d5, 0x0d260, 0x0d950, 0x16554, 0x056a0, 0x09ad0, 0x055d2, // 1900
  0x04ae0, 0x0a5b6, 0x0a4d0, 0x0d250, 0x1d255, 0x0b540, 0x0d6a0, 0x0ada2, 0x095b0, 0x14977, // 1910
  0x04970, 0x0a4b0, 0x0b4b5, 0x06a50, 0x06d40, 0x1ab54, 0x02b60, 0x09570, 0x052f2, 0x04970, // 1920
  0x06566, 0x0d4a0, 0x0ea50, 0x16a95, 0x05ad0, 0x02b60, 0x186e3, 0x092e0, 0x1c8d7, 0x0c950, // 1930
  0x0d4a0, 0x1d8a6, 0x0b550, 0x056a0, 0x1a5b4, 0x025d0, 0x092d0, 0x0d2b2, 0x0a950, 0x0b557, // 1940
  0x06ca0, 0x0b550, 0x15355, 0x04da0, 0x0a5b0, 0x14573, 0x052b0, 0x0a9a8, 0x0e950, 0x06aa0, // 1950
  0x0aea6, 0x0ab50, 0x04b60, 0x0aae4, 0x0a570, 0x05260, 0x0f263, 0x0d950, 0x05b57, 0x056a0, // 1960
  0x096d0, 0x04dd5, 0x04ad0, 0x0a4d0, 0x0d4d4, 0x0d250, 0x0d558, 0x0b540, 0x0b6a0, 0x195a6, // 1970
  0x095b0, 0x049b0, 0x0a974, 0x0a4b0, 0x0b27a, 0x06a50, 0x06d40, 0x0af46, 0x0ab60, 0x09570, // 1980
  0x04af5, 0x04970, 0x064b0, 0x074a3, 0x0ea50, 0x06b58, 0x05ac0, 0x0ab60, 0x096d5, 0x092e0, // 1990
  0x0c960, 0x0d954, 0x0d4a0, 0x0da50, 0x07552, 0x056a0, 0x0abb7, 0x025d0, 0x092d0, 0x0cab5, // 2000
  0x0a950, 0x0b4a0, 0x0baa4, 0x0ad50, 0x055d9, 0x04ba0, 0x0a5b0, 0x15176, 0x052b0, 0x0a930, // 2010
  0x07954, 0x06aa0, 0x0ad50, 0x05b52, 0x04b60, 0x0a6e6, 0x0a4e0, 0x0d260, 0x0ea65, 0x0d530, // 2020
  0x05aa0, 0x076a3, 0x096d0, 0x04afb, 0x04ad0, 0x0a4d0, 0x1d0b6, 0x0d250, 0x0d520, 0x0dd45, // 2030
  0x0b5a0, 0x056d0, 0x055b2, 0x049b0, 0x0a577, 0x0a4b0, 0x0aa50, 0x1b255, 0x06d20, 0x0ada0, // 2040
  0x14b63, 0x09370, 0x049f8, 0x04970, 0x064b0, 0x168a6, 0x0ea50, 0x06b20, 0x1a6c4, 0x0aae0, // 2050
  0x092e0, 0x0d2e3, 0x0c960, 0x0d557, 0x0d4a0, 0x0da50, 0x05d55, 0x056a0, 0x0a6d0, 0x055d4, // 2060
  0x052d0, 0x0a9b8, 0x0a950, 0x0b4a0, 0x0b6a6, 0x0ad50, 0x055a0, 0x0aba4, 0x0a5b0, 0x052b0, // 2070
  0x0b273, 0x06930, 0x07337, 0x06aa0, 0x0ad50, 0x14b55, 0x04b60, 0x0a570, 0x054e4, 0x0d160, // 2080
  0x0e968, 0x0d520, 0x0daa0, 0x16aa6, 0x056d0, 0x04ae0, 0x0a9d4, 0x0a2d0, 0x0d150, 0x0f252, // 2090
  0x0d520, // 2100
];

export const LUNAR_MONTHS: readonly string[] = [
  '正月', '二月', '三月', '四月', '五月', '六月', '七月', '八月', '九月', '十月', '冬月', '腊月',
];

export const LUNAR_DAYS: readonly string[] = [
  '初一', '初二', '初三', '初四', '初五', '初六', '初七', '初八', '初九', '初十',
  '十一', '十二', '十三', '十四', '十五', '十六', '十七', '十八', '十九', '二十',
  '廿一', '廿二', '廿三', '廿四', '廿五', '廿六', '廿七', '廿八', '廿九', '三十',
];

export interface LunarDate {
  year: number;
  month: number;
  day: number;
  /** The day lies in the leap month that follows month `month`. */
  isLeap: boolean;
}

export const SOLAR_FESTIVALS: ReadonlyArray<readonly [string, string]> = [
  ['1-1', '元旦'], ['2-14', '情人节'], ['3-8', '妇女节'], ['3-12', '植树节'], ['4-1', '愚人节'], ['5-1', '劳动节'],
  ['5-4', '青年节'], ['6-1', '儿童节'], ['7-1', '建党节'], ['8-1', '建军节'], ['9-10', '教师节'], ['10-1', '国庆节'],
  ['12-24', '平安夜'], ['12-25', '圣诞节'],
];

export const LUNAR_FESTIVALS: ReadonlyArray<readonly [string, string]> = [
  ['1-1', '春节'], ['1-15', '元宵'], ['2-2', '龙抬头'], ['5-5', '端午'], ['7-7', '七夕'], ['7-15', '中元节'],
  ['8-15', '中秋'], ['9-9', '重阳'], ['12-8', '腊八'], ['12-23', '小年'],
];

const solarFestivals = new Map(SOLAR_FESTIVALS);
const lunarFestivals = new Map(LUNAR_FESTIVALS);

const inYears = (year: number) => Number.isInteger(year) && year >= MIN_YEAR && year <= MAX_LUNAR_YEAR;
const info = (year: number) => LUNAR_INFO[year - MIN_YEAR] ?? 0;

/** Lunar 1900 正月初一. */
const FIRST_DAY = dayNumber({ y: 1900, m: 1, d: 31 });

export function daysInLunarMonth(year: number, month: number): number {
  return info(year) & (0x10000 >> month) ? 30 : 29;
}

export function leapMonth(year: number): number {
  return info(year) & 0xf;
}

export function leapMonthDays(year: number): number {
  if (leapMonth(year) === 0) return 0;
  return info(year) & 0x10000 ? 30 : 29;
}

export function daysInLunarYear(year: number): number {
  let days = leapMonthDays(year);
  for (let m = 1; m <= 12; m += 1) days += daysInLunarMonth(year, m);
  return days;
}

/** The last covered day: the eve of lunar 2101's new year. */
const LAST_DAY = (() => {
  let n = FIRST_DAY;
  for (let y = MIN_YEAR; y <= MAX_LUNAR_YEAR; y += 1) n += daysInLunarYear(y);
  return n - 1;
})();

const FALLBACK: LunarDate = { year: MIN_YEAR, month: 1, day: 1, isLeap: false };

/** Whether the Gregorian date lies within the covered lunar years (1900-01-31 to the end of lunar 2100). */
export function hasLunarDate(y: number, m: number, d: number): boolean {
  const n = dayNumber({ y, m, d });
  return Number.isFinite(n) && n >= FIRST_DAY && n <= LAST_DAY;
}

/** The lunar date of a Gregorian date; outside the covered range, lunar 1900 正月初一. */
export function solarToLunar(y: number, m: number, d: number): LunarDate {
  if (!hasLunarDate(y, m, d)) return { ...FALLBACK };
  let n = dayNumber({ y, m, d }) - FIRST_DAY;
  let year = MIN_YEAR;
  while (year < MAX_LUNAR_YEAR && n >= daysInLunarYear(year)) {
    n -= daysInLunarYear(year);
    year += 1;
  }
  const leap = leapMonth(year);
  for (let month = 1; month <= 12; month += 1) {
    const length = daysInLunarMonth(year, month);
    if (n < length) return { year, month, day: n + 1, isLeap: false };
    n -= length;
    if (month === leap) {
      if (n < leapMonthDays(year)) return { year, month, day: n + 1, isLeap: true };
      n -= leapMonthDays(year);
    }
  }
  return { ...FALLBACK };
}

/** The Gregorian day of a lunar date, or null when no such lunar date exists in the covered years. */
export function lunarToSolarDay(year: number, month: number, day: number, isLeap = false): Ymd | null {
  if (!inYears(year) || !Number.isInteger(month) || month < 1 || month > 12 || !Number.isInteger(day) || day < 1) {
    return null;
  }
  const leap = leapMonth(year);
  if (isLeap && leap !== month) return null;
  if (day > (isLeap ? leapMonthDays(year) : daysInLunarMonth(year, month))) return null;
  let n = day - 1;
  for (let y = MIN_YEAR; y < year; y += 1) n += daysInLunarYear(y);
  for (let m = 1; m < month; m += 1) {
    n += daysInLunarMonth(year, m);
    if (m === leap) n += leapMonthDays(year);
  }
  if (isLeap) n += daysInLunarMonth(year, month);
  return fromDayNumber(FIRST_DAY + n);
}

/** As `lunarToSolarDay`, as local midnight of that day. */
export function lunarToSolar(year: number, month: number, day: number, isLeap = false): Date | null {
  const solar = lunarToSolarDay(year, month, day, isLeap);
  return solar ? new Date(solar.y, solar.m - 1, solar.d) : null;
}

export function lunarDateLabel(date: LunarDate): string {
  return `${date.isLeap ? '闰' : ''}${LUNAR_MONTHS[date.month - 1] ?? ''}${LUNAR_DAYS[date.day - 1] ?? ''}`;
}

export function lunarShortName(date: LunarDate): string {
  if (date.day === 1) return `${date.isLeap ? '闰' : ''}${LUNAR_MONTHS[date.month - 1] ?? ''}`;
  return LUNAR_DAYS[date.day - 1] ?? '';
}

/**
 * The festival of a Gregorian date: a solar one first, then (outside leap months) "除夕" on the eve
 * of a lunar new year that is itself covered, else a lunar one; "" for none.
 */
export function festivalOf(y: number, m: number, d: number): string {
  const solar = solarFestivals.get(`${m}-${d}`);
  if (solar) return solar;
  if (!hasLunarDate(y, m, d)) return '';
  const lunar = solarToLunar(y, m, d);
  if (lunar.isLeap) return '';
  const next = fromDayNumber(dayNumber({ y, m, d }) + 1);
  if (hasLunarDate(next.y, next.m, next.d)) {
    const after = solarToLunar(next.y, next.m, next.d);
    if (after.month === 1 && after.day === 1 && !after.isLeap) return '除夕';
  }
  return lunarFestivals.get(`${lunar.month}-${lunar.day}`) ?? '';
}

/** The label of a calendar cell: the festival, else the short lunar name; outside the lunar range no lunar name. */
export function lunarDayLabel(y: number, m: number, d: number): string {
  const festival = festivalOf(y, m, d);
  if (festival) return festival;
  return hasLunarDate(y, m, d) ? lunarShortName(solarToLunar(y, m, d)) : '';
}
