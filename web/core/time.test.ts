import { describe, expect, it } from 'vitest';
import {
  bestStreak, currentStreak, dateKey, dayStart, formatFullDateTime, minutesLabel, timestamp, timestampMillis, weekStart,
} from './time';

// Every test run uses TZ=Asia/Shanghai (UTC+8, no daylight saving).
describe('timestampMillis', () => {
  it.each<[unknown, number]>([
    [null, 0],
    [undefined, 0],
    ['', 0],
    [0, 0],
    [-5, -5],
    [999_999_999_999, 999_999_999_999_000],
    [1_000_000_000_000, 1_000_000_000_000],
    [20_000_000_000, 20_000_000_000_000],
    [1_700_000_000.9, 1_700_000_000_900],
    ['1700000000', 1_700_000_000_000],
    ['1700000000123', 1_700_000_000_123],
    [1_700_000_000_123.7, 1_700_000_000_123],
    ['2024-01-02 08:00', Date.UTC(2024, 0, 2, 0, 0)],
    ['2024-01-02T08:00:00Z', Date.UTC(2024, 0, 2, 8, 0)],
    ['not a date', 0],
    [{}, 0],
    // Other values convert as numbers do: a boolean, a Date, an object with valueOf.
    [true, 1000],
    [false, 0],
    [new Date(1_700_000_000_123), 1_700_000_000_123],
    [[1_700_000_000], 1_700_000_000_000],
    [{ valueOf: () => 1_700_000_000 }, 1_700_000_000_000],
    [Symbol('x'), 0],
  ])('timestampMillis(%j) = %d', (value, expected) => expect(timestampMillis(value)).toBe(expected));
});

describe('timestamp (display)', () => {
  it.each<[unknown, number]>([
    [null, 0],
    ['', 0],
    [20_000_000_000, 20_000_000_000],
    [10_000_000_000, 10_000_000_000_000],
    [1.5, 1500],
    ['1700000000', 1_700_000_000_000],
    ['2024-01-02T00:00:00Z', Date.UTC(2024, 0, 2)],
    ['garbage', 0],
  ])('timestamp(%j) = %d', (value, expected) => expect(timestamp(value)).toBe(expected));
});

describe('local calendar helpers', () => {
  const sundayNight = Date.UTC(2024, 0, 7, 15, 30); // Sunday 23:30 in Shanghai
  it.each<[string, unknown, unknown]>([
    ['dateKey of ms', sundayNight, '2024-01-07'],
    ['dateKey of seconds', sundayNight / 1000, '2024-01-07'],
    ['dayStart', sundayNight, Date.UTC(2024, 0, 6, 16)],
    ['weekStart of a Sunday is the Monday before', sundayNight, Date.UTC(2024, 0, 0, 16)],
    ['weekStart of a Monday is itself', Date.UTC(2024, 0, 7, 16, 5), Date.UTC(2024, 0, 7, 16)],
    ['formatFullDateTime', sundayNight, '2024-01-07T23:30'],
    ['formatFullDateTime of 0', 0, ''],
  ])('%s', (name, input, expected) => {
    const fn = name.startsWith('dateKey') ? dateKey : name === 'dayStart' ? dayStart : name.startsWith('weekStart') ? weekStart : formatFullDateTime;
    expect(fn(input)).toBe(expected);
  });

  it.each<[unknown, string]>([
    [0, '0 分钟'], [undefined, '0 分钟'], [45, '45 分钟'], [60, '1 小时'], [135, '2 小时 15 分钟'],
  ])('minutesLabel(%j) = %s', (m, label) => expect(minutesLabel(m)).toBe(label));

  it('counts streaks over calendar days', () => {
    const today = Date.UTC(2024, 2, 10, 4); // 2024-03-10 in Shanghai
    expect(currentStreak(['2024-03-10', '2024-03-09', '2024-03-07'], today)).toBe(2);
    expect(currentStreak(['2024-03-09'], today)).toBe(0);
    expect(bestStreak(['2024-02-28', '2024-02-29', '2024-03-01', '2024-03-01', '2024-03-05'])).toBe(3);
    expect(bestStreak([])).toBe(0);
  });
});
