// Ledger amounts are integers in minor units (hundredths). They are read from their digit text
// (integer part x 100 + the decimals), never as a float times 100, so 0.29 stays 29.

export const HIDDEN_MASK = '****';
export const AMOUNT_REQUIRED = '请输入金额';
export const AMOUNT_TOO_LARGE = '金额过大';
export const AMOUNT_NEGATIVE = '金额不能是负数';
export const BUDGET_REQUIRED = '预算不能为空哦~';
const MAX_INTEGER_DIGITS = 8;
const MINUS_SIGN = '\u2212';

export type AmountResult = { ok: true; minor: number } | { ok: false; error: string };

const ok = (minor: number): AmountResult => ({ ok: true, minor });
const fail = (error: string): AmountResult => ({ ok: false, error });

function plainAmount(minor: number, separators: boolean): string {
  const abs = Math.abs(Math.trunc(minor));
  const whole = String(Math.floor(abs / 100));
  const cents = String(abs % 100).padStart(2, '0');
  return `${separators ? whole.replace(/\B(?=(\d{3})+$)/g, ',') : whole}.${cents}`;
}

const sign = (minor: number) => (minor < 0 ? '-' : '');

/** 1234567 gives "12,345.67". */
export function formatAmount(minor: number): string {
  return sign(minor) + plainAmount(minor, true);
}

/** Sign, symbol, then the amount without thousands separators: "-¥12.50". */
export function cash(symbol: string, minor: number): string {
  return sign(minor) + symbol + plainAmount(minor, false);
}

/** The keypad text of an amount: "12", "12.5" or "12.05". */
export function toInputText(minor: number): string {
  const abs = Math.abs(Math.trunc(minor));
  const whole = Math.floor(abs / 100);
  const cents = abs % 100;
  let text = String(whole);
  if (cents % 10 === 0 && cents !== 0) text += `.${cents / 10}`;
  else if (cents !== 0) text += `.${String(cents).padStart(2, '0')}`;
  return sign(minor) + text;
}

export function operandToMinor(text: string): AmountResult {
  const m = /^(\d+)(?:\.(\d{0,2}))?$/.exec(text);
  if (!m) return fail(AMOUNT_REQUIRED);
  if (m[1].length > MAX_INTEGER_DIGITS) return fail(AMOUNT_TOO_LARGE);
  return ok(Number(m[1]) * 100 + Number((m[2] ?? '').padEnd(2, '0')));
}

/** Operands joined by "+" or "-", applied strictly left to right. */
export function evaluateAmount(input: string): AmountResult {
  let text = input.split(MINUS_SIGN).join('-').trim();
  if (!text) return fail(AMOUNT_REQUIRED);
  if (text.startsWith('-')) text = `0${text}`;
  const parts = text.split(/([+-])/);
  let total = 0;
  for (let i = 0; i < parts.length; i += 2) {
    const operand = operandToMinor(parts[i]);
    if (!operand.ok) return operand;
    total = i === 0 || parts[i - 1] === '+' ? total + operand.minor : total - operand.minor;
  }
  return ok(total);
}

export function amountForSave(text: string): AmountResult {
  const result = evaluateAmount(text);
  if (!result.ok) return result;
  if (result.minor < 0) return fail(AMOUNT_NEGATIVE);
  if (result.minor === 0) return fail(AMOUNT_REQUIRED);
  return result;
}

const isOperator = (c: string | undefined) => c === '+' || c === '-';

/** The keypad's state machine over the amount text. Each operation returns the new text. */
export const amountInput = {
  /** An operator after the first character (a leading "-" is a sign). */
  hasOperator(text: string): boolean {
    return /[+-]/.test(text.slice(1));
  },
  currentOperand(text: string): string {
    const at = Math.max(text.lastIndexOf('+'), text.lastIndexOf('-'));
    return text.slice(at + 1);
  },
  digit(text: string, d: string): string {
    const operand = amountInput.currentOperand(text);
    const dot = operand.indexOf('.');
    if (dot >= 0 && operand.length - dot - 1 >= 2) return text;
    if (dot < 0 && operand.length >= MAX_INTEGER_DIGITS) return text;
    if (operand === '0') return text.slice(0, -1) + d;
    return text + d;
  },
  dot(text: string): string {
    const operand = amountInput.currentOperand(text);
    if (operand.includes('.')) return text;
    return text + (operand === '' ? '0.' : '.');
  },
  backspace(text: string): string {
    return Array.from(text).slice(0, -1).join('');
  },
  operator(text: string, op: '+' | '-'): string {
    if (!text) return text;
    if (isOperator(text[text.length - 1])) return text.slice(0, -1) + op;
    if (amountInput.hasOperator(text)) {
      const result = evaluateAmount(text);
      return result.ok ? toInputText(result.minor) + op : text;
    }
    return text + op;
  },
  equals(text: string): string {
    const result = evaluateAmount(text);
    return result.ok ? toInputText(result.minor) : text;
  },
};

/** At most 7 characters of digits with optional decimals; rounded half up at the third decimal. */
export function parseBudget(text: string): AmountResult {
  const m = /^(\d+)(?:\.(\d*))?$/.exec(text);
  if (!m || text.length > 7) return fail(BUDGET_REQUIRED);
  const decimals = m[2] ?? '';
  const minor = Number(m[1]) * 100 + Number(decimals.slice(0, 2).padEnd(2, '0')) + (Number(decimals[2] ?? '0') >= 5 ? 1 : 0);
  return minor > 0 ? ok(minor) : fail(BUDGET_REQUIRED);
}
