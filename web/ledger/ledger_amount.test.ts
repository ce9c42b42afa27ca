import { describe, expect, it } from 'vitest';
import { amountForSave, amountInput, cash, evaluateAmount, formatAmount, parseBudget, toInputText } from './ledger_amount';
import { dayCount, elapsedDays, periodRange, periodTitle, resetLabel } from './ledger_period';
import { DEFAULT_EXPENSE, DEFAULT_INCOME, LEDGER_CURRENCIES, ledgerCurrency, ledgerIconUrl } from './ledger_tables';

describe('amount text', () => {
  it.each([
    [1234567, '12,345.67', '¥12345.67', '12345.67'],
    [-500, '-5.00', '-¥5.00', '-5'],
    [29, '0.29', '¥0.29', '0.29'],
    [1250, '12.50', '¥12.50', '12.5'],
    [100000000, '1,000,000.00', '¥1000000.00', '1000000'],
    [0, '0.00', '¥0.00', '0'],
  ])('%i minor units', (minor, formatted, withSymbol, input) => {
    expect(formatAmount(minor)).toBe(formatted);
    expect(cash('¥', minor)).toBe(withSymbol);
    expect(toInputText(minor)).toBe(input);
  });

  it.each([
    ['0.29', { ok: true, minor: 29 }],
    ['1.1', { ok: true, minor: 110 }],
    ['19.99', { ok: true, minor: 1999 }],
    ['1+2.5-0.75', { ok: true, minor: 275 }],
    ['10-2+3', { ok: true, minor: 1100 }],
    ['\u22125', { ok: true, minor: -500 }],
    ['99999999.99', { ok: true, minor: 9999999999 }],
    ['123456789', { ok: false, error: '金额过大' }],
    ['', { ok: false, error: '请输入金额' }],
    ['1+', { ok: false, error: '请输入金额' }],
    ['1.234', { ok: false, error: '请输入金额' }],
    ['1e3', { ok: false, error: '请输入金额' }],
    ['1*2', { ok: false, error: '请输入金额' }],
  ])('evaluateAmount(%j)', (text, result) => {
    expect(evaluateAmount(text)).toEqual(result);
  });

  it.each([
    ['\u22125', '金额不能是负数'],
    ['1-1', '请输入金额'],
    ['0', '请输入金额'],
  ])('amountForSave(%j) refuses', (text, error) => {
    expect(amountForSave(text)).toEqual({ ok: false, error });
  });

  it('1+2.5-0.75 shows as 2.75', () => {
    const r = evaluateAmount('1+2.5-0.75');
    expect(r.ok && formatAmount(r.minor)).toBe('2.75');
  });

  it.each([
    ['12.345', { ok: true, minor: 1235 }],
    ['12.344', { ok: true, minor: 1234 }],
    ['0.005', { ok: true, minor: 1 }],
    ['1234567', { ok: true, minor: 123456700 }],
    ['12345678', { ok: false, error: '预算不能为空哦~' }],
    ['0', { ok: false, error: '预算不能为空哦~' }],
    ['0.004', { ok: false, error: '预算不能为空哦~' }],
    ['abc', { ok: false, error: '预算不能为空哦~' }],
  ])('parseBudget(%j)', (text, result) => {
    expect(parseBudget(text)).toEqual(result);
  });
});

describe('keypad', () => {
  const type = (keys: string[]) => keys.reduce((text, key) => {
    if (key === '.') return amountInput.dot(text);
    if (key === '<') return amountInput.backspace(text);
    if (key === '=') return amountInput.equals(text);
    if (key === '+' || key === '-') return amountInput.operator(text, key);
    return amountInput.digit(text, key);
  }, '');

  it.each([
    ['a ninth integer digit is refused', '123456789'.split(''), '12345678'],
    ['a third decimal is refused', ['1', '.', '2', '3', '4'], '1.23'],
    ['a leading 0 is replaced', ['0', '5'], '5'],
    ['dot on an empty operand writes 0.', ['1', '+', '.'], '1+0.'],
    ['a second dot is ignored', ['1', '.', '.', '5'], '1.5'],
    ['a trailing operator is replaced', ['5', '+', '-', '2'], '5-2'],
    ['a second operator evaluates first', ['5', '+', '2', '.', '5', '-'], '7.5-'],
    ['an operator on empty text does nothing', ['+'], ''],
    ['equals evaluates', ['9', '-', '1', '0', '='], '-1'],
    ['backspace drops the last character', ['1', '2', '+', '<', '<'], '1'],
    ['the second operand has its own digit limit', [...'12345678'.split(''), '+', ...'123456789'.split('')], '12345678+12345678'],
  ])('%s', (_n, keys, text) => {
    expect(type(keys)).toBe(text);
  });

  it('a leading minus is a sign, not an operator', () => {
    expect(amountInput.hasOperator('-5')).toBe(false);
    expect(amountInput.hasOperator('5-3')).toBe(true);
    expect(amountInput.currentOperand('12+3.4')).toBe('3.4');
  });
});

describe('periods', () => {
  it.each([
    ['DAY', -1, '2025-03-01', { start: '2025-02-28', end: '2025-02-28' }],
    ['WEEK', 0, '2025-03-09', { start: '2025-03-03', end: '2025-03-09' }],
    ['WEEK', 0, '2025-03-03', { start: '2025-03-03', end: '2025-03-09' }],
    ['WEEK', -1, '2025-01-01', { start: '2024-12-23', end: '2024-12-29' }],
    ['MONTH', 0, '2024-02-10', { start: '2024-02-01', end: '2024-02-29' }],
    ['MONTH', -2, '2025-01-31', { start: '2024-11-01', end: '2024-11-30' }],
    ['YEAR', 1, '2025-06-01', { start: '2026-01-01', end: '2026-12-31' }],
    ['ALL', 3, '2025-06-01', { start: '0001-01-01', end: '9999-12-31' }],
  ])('periodRange(%s, %i, %s)', (scope, offset, anchor, range) => {
    expect(periodRange(scope, offset, anchor)).toEqual(range);
  });

  it('counts days and titles periods', () => {
    const march = periodRange('MONTH', 0, '2025-03-15');
    expect(dayCount(march)).toBe(31);
    expect(elapsedDays(march, '2025-03-15')).toBe(15);
    expect(elapsedDays(march, '2025-04-02')).toBe(31);
    expect(periodTitle(march, 'MONTH')).toBe('2025.03');
    expect(periodTitle(periodRange('YEAR', 0, '2025-03-15'), 'YEAR')).toBe('2025');
    expect(periodTitle(periodRange('DAY', 0, '2025-03-15'), 'DAY')).toBe('2025.03.15');
    expect(periodTitle(periodRange('WEEK', 0, '2025-03-15'), 'WEEK')).toBe('2025.03.10 - 2025.03.16');
    expect(['DAY', 'WEEK', 'MONTH', 'YEAR', 'ALL'].map(resetLabel)).toEqual(['回到今日', '回到本周', '回到本月', '回到本年', '回到本月']);
  });
});

describe('tables', () => {
  it('holds the full default tables and currencies', () => {
    expect(DEFAULT_EXPENSE).toHaveLength(37);
    expect(DEFAULT_INCOME).toHaveLength(12);
    expect(DEFAULT_EXPENSE.map((c) => c.id)).toEqual([...Array(37).keys()]);
    expect(LEDGER_CURRENCIES.map((c) => c.id)).toEqual([...Array(33).keys()]);
    expect(ledgerCurrency(7).symbol).toBe('J￥');
    expect(ledgerCurrency(99)).toEqual({ id: 0, name: '人民币', symbol: '¥' });
  });

  it.each([
    [5, true, '/ledger-icons/cat_5.svg'],
    [5.9, false, '/ledger-icons/cat_un_5.svg'],
    [400, true, '/ledger-icons/cat_149.svg'],
    [-3, true, '/ledger-icons/cat_0.svg'],
    [undefined, true, '/ledger-icons/cat_0.svg'],
    [{}, true, '/ledger-icons/cat_0.svg'],
  ])('ledgerIconUrl(%j, %s)', (id, selected, url) => {
    expect(ledgerIconUrl(id, selected)).toBe(url);
  });
});
