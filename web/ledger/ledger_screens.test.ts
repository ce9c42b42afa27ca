import { describe, expect, it } from 'vitest';
import {
  billDate, calendarMonth, isFutureTime, type KeypadKey, keyOfEvent, keypadPress, mainKeyLabel, newRecordTime, recordSubline, signedAmount,
  trendLabels, trendPointLabel,
} from './ledger_screens';
import { columnIndexAt } from '../ui';

/** Presses the keys in order from an empty amount; the last result. */
function typed(keys: (KeypadKey | string)[]) {
  let result = { text: '', error: null as string | null, save: undefined as true | undefined };
  for (const key of keys) result = { save: undefined, ...keypadPress(result.text, key as KeypadKey) };
  return result;
}
const split = (s: string) => s.split(' ');

describe('keypad presses', () => {
  it.each([
    ['"+" right after "-" replaces the operator', split('1 2 - +'), '12+', null],
    ['"=" on 12+3 evaluates to 15', split('1 2 + 3 main'), '15', null],
    ['an operator on a full expression evaluates it first', split('1 2 + 3 -'), '15-', null],
    ['"=" on a trailing operator keeps the text and asks for an amount', split('1 2 + main'), '12+', '请输入金额'],
    ['a dot on an empty operand starts "0."', split('. 5'), '0.5', null],
    ['a third decimal just stops', split('1 . 2 5 9'), '1.25', null],
    ['a ninth integer digit is refused with a message', split('1 2 3 4 5 6 7 8 9'), '12345678', '金额过大'],
    ['a sum past 8 integer digits is refused, the text kept', split('9 9 9 9 9 9 9 9 + 1 main'), '99999999+1', '金额过大'],
    ['the next good key clears the message', split('1 2 3 4 5 6 7 8 9 back'), '1234567', null],
    ['a result below zero stays an expression the user can mend', split('5 - 9 main'), '-4', null],
    ['0 then a digit replaces the zero', split('0 7'), '7', null],
  ])('%s', (_, keys, text, error) => {
    const result = typed(keys);
    expect(result.text).toBe(text);
    expect(result.error).toBe(error);
  });

  it('the main key saves only once the amount has no operator', () => {
    expect(keypadPress('12+3', 'main').save).toBeUndefined();
    expect(keypadPress('15', 'main')).toEqual({ text: '15', error: null, save: true });
    expect(mainKeyLabel('12+3', false)).toBe('=');
    expect(mainKeyLabel('15', false)).toBe('完成');
    expect(mainKeyLabel('15', true)).toBe('保存修改');
    // A leading minus is a sign: the main key saves (and the save refuses a negative amount).
    expect(mainKeyLabel('-4', false)).toBe('完成');
  });

  it.each([
    ['7', '7'], ['.', '.'], ['+', '+'], ['-', '-'], ['Backspace', 'back'], ['Enter', 'main'], ['=', 'main'], ['a', null], ['*', null], ['Tab', null],
  ])('the physical key %s is %s', (key, expected) => {
    expect(keyOfEvent(key)).toBe(expected);
  });
});

describe('calendar and times', () => {
  const at = (y: number, m: number, d: number, h = 12, min = 0) => new Date(y, m - 1, d, h, min).getTime();

  it('a month starts on its weekday after Monday blanks; days after today are future; dots where records are', () => {
    // December 2026 starts on a Tuesday.
    const month = calendarMonth('2026-12-01', '2026-12-18', [{ occurred_at: at(2026, 12, 3) }, { occurred_at: at(2026, 12, 18, 23, 59) }]);
    expect(month.leading).toBe(1);
    expect(month.cells).toHaveLength(31);
    const by = (day: number) => month.cells[day - 1];
    expect(by(3)).toMatchObject({ hasRecords: true, future: false, label: '2026-12-03，有记录' });
    expect(by(18)).toMatchObject({ today: true, future: false, label: '2026-12-18，今天，有记录' });
    expect(by(19)).toMatchObject({ future: true, hasRecords: false, label: '2026-12-19' });
    expect(month.cells.filter((c) => c.future)).toHaveLength(13);
    // A month that starts on a Monday has no blanks; one on a Sunday has six.
    expect(calendarMonth('2026-06-10', '2026-12-18', []).leading).toBe(0);
    expect(calendarMonth('2026-11-10', '2026-12-18', []).leading).toBe(6);
  });

  it('a new record on another day takes the current hour and minute; future times beyond a minute are refused', () => {
    const now = at(2026, 12, 18, 21, 37);
    expect(newRecordTime(null, now)).toBe(now);
    expect(newRecordTime('2026-12-18', now)).toBe(now);
    expect(newRecordTime('2026-12-01', now)).toBe(at(2026, 12, 1, 21, 37));
    expect(isFutureTime(now + 60_000, now)).toBe(false);
    expect(isFutureTime(now + 60_001, now)).toBe(true);
  });
});

describe('rows and labels', () => {
  const record = { type: 'expense', amount_minor: 123456, occurred_at: new Date(2026, 11, 8, 9, 5).getTime(), notes: '午饭\n和同事' };

  it('a record row: time, optional date, notes on one line, photo count; signed amounts', () => {
    expect(recordSubline(record, false, 0)).toBe('09:05 · 午饭 和同事');
    expect(recordSubline({ ...record, notes: '  ' }, true, 2)).toBe('12/08 09:05 · ▧ 2');
    expect(signedAmount(record, '¥')).toBe('\u2212¥1234.56');
    expect(signedAmount({ ...record, type: 'income' }, 'HK$')).toBe('+HK$1234.56');
  });

  it.each([
    ['WEEK', '2026-12-16', 2, 7, '周三'],
    ['YEAR', '2026-03-01', 2, 12, '3月'],
    ['MONTH', '2026-12-01', 0, 31, '1日'],
    ['MONTH', '2026-12-04', 3, 31, null],
    ['MONTH', '2026-12-05', 4, 31, '5日'],
    ['MONTH', '2026-11-30', 29, 30, '30日'],
    ['MONTH', '2026-02-28', 27, 28, '28日'],
    ['MONTH', '2026-12-31', 30, 31, '31日'],
  ] as const)('trend label of a %s point %s', (scope, date, index, count, label) => {
    expect(trendPointLabel(scope, date, index, count)).toBe(label);
  });

  it('summary labels and bill dates', () => {
    expect(trendLabels('WEEK', 'EXPENSE')).toEqual({ total: '本周总支出', average: '平均每日支出', count: '累积支出笔数' });
    expect(trendLabels('YEAR', 'BALANCE')).toEqual({ total: '本年结余', average: '平均每日结余', count: null });
    expect(billDate('2026-12-08', false)).toBe('12.08');
    expect(billDate('2026-03-01', true)).toBe('3月');
  });

  it('a click on the chart picks the column under it, clamped to the ends', () => {
    // 7 columns over 494 units from x 52: each 70.57 wide.
    expect([columnIndexAt(0, 7), columnIndexAt(52, 7), columnIndexAt(122, 7), columnIndexAt(123, 7), columnIndexAt(545, 7), columnIndexAt(560, 7)]).toEqual([0, 0, 0, 1, 6, 6]);
    expect(columnIndexAt(300, 0)).toBe(0);
  });
});
