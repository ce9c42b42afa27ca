// The developer panel's fruit-box form: presets and the limits of its two fields.

export const COUNTS = [1, 5, 10, 20] as const;
export const MINUTES = [25, 45, 60, 90] as const;
export const COUNT_RANGE = { min: 1, max: 50 } as const;
export const MINUTES_RANGE = { min: 1, max: 300 } as const;
export const DEBUG_FORM_INVALID = '请填写 1–50 个盲盒，专注时长 1–300 分钟。';

/** A whole number within the range, read from what was typed; none otherwise. */
export function wholeIn(text: string, range: { min: number; max: number }): number | null {
  const trimmed = text.trim();
  if (!/^\d+$/.test(trimmed)) return null;
  const value = Number(trimmed);
  return value >= range.min && value <= range.max ? value : null;
}

export function readDebugForm(count: string, minutes: string): { count: number; minutes: number } | null {
  const n = wholeIn(count, COUNT_RANGE);
  const m = wholeIn(minutes, MINUTES_RANGE);
  return n === null || m === null ? null : { count: n, minutes: m };
}
