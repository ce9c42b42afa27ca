// The water and weight cards' rows and the figures their cards and panes show. All days are
// local calendar days; a bad synced value counts as missing, never as NaN.
import { dateKey, dayStart, weekStart } from '../core/time';

export interface WaterGoal {
  id: string;
  task_list_id: string;
  daily_goal: number;
  card_title: string;
  quick_amount1: number;
  quick_amount2: number;
  quick_amount3: number;
  view_type: string;
  status: string;
  created_at: number;
  updated_at: number;
}

export interface WaterRecord {
  id: string;
  water_goal_id: string;
  amount: number;
  record_time: number;
  status: string;
  created_at: number;
  updated_at: number;
}

export interface WeightGoal {
  id: string;
  task_list_id: string;
  target_weight: number;
  has_target_weight: boolean;
  height: number;
  gender: 'MALE' | 'FEMALE' | string;
  need_show_bmi: boolean;
  card_title: string;
  status: string;
  created_at: number;
  updated_at: number;
}

export interface WeightRecord {
  id: string;
  weight_goal_id: string;
  weight: number;
  record_time: number;
  photo_file_name: string | null;
  status: string;
  created_at: number;
  updated_at: number;
}

export const DEFAULT_WATER_TITLE = '喝水';
export const DEFAULT_WEIGHT_TITLE = '体重';
export const DEFAULT_DAILY_GOAL = 1800;
export const DEFAULT_QUICK_AMOUNTS = [100, 250, 500] as const;
export const WEEKDAY_LABELS = ['一', '二', '三', '四', '五', '六', '日'] as const;

/** Human bounds of what one entry may hold: a glass up to 5 litres, a body from 2 to 500 kg. */
export const MAX_WATER_ML = 5000;
export const MIN_WEIGHT_KG = 2;
export const MAX_WEIGHT_KG = 500;

/** A finite number or none: a synced text, null or NaN reads as missing. */
export function num(value: unknown): number | null {
  if (value === null || value === undefined || value === '' || typeof value === 'boolean') return null;
  const n = Number(value);
  return Number.isFinite(n) ? n : null;
}

const timeOf = (r: { record_time: unknown }) => num(r.record_time);
const daysBack = (now: number, daysAgo: number) => dayStart(new Date(new Date(dayStart(now)).setDate(new Date(now).getDate() - daysAgo)));

function sumOnDay(records: readonly WaterRecord[], day: number): { amount: number; count: number } {
  const key = dateKey(day);
  let amount = 0;
  let count = 0;
  for (const r of records) {
    const t = timeOf(r);
    const ml = num(r.amount);
    if (t === null || ml === null || ml <= 0 || dateKey(t) !== key) continue;
    amount += ml;
    count += 1;
  }
  return { amount, count };
}

export const todayAmount = (records: readonly WaterRecord[], now = Date.now()) => sumOnDay(records, now).amount;

/** Seven sums, Monday to Sunday of the current week. */
export function weeklyAmounts(records: readonly WaterRecord[], now = Date.now()): number[] {
  const monday = new Date(weekStart(now));
  return Array.from({ length: 7 }, (_, i) => sumOnDay(records, new Date(monday.getFullYear(), monday.getMonth(), monday.getDate() + i).getTime()).amount);
}

export const amountOnDay = (records: readonly WaterRecord[], daysAgo: number, now = Date.now()) => sumOnDay(records, daysBack(now, daysAgo)).amount;
export const countOnDay = (records: readonly WaterRecord[], daysAgo: number, now = Date.now()) => sumOnDay(records, daysBack(now, daysAgo)).count;

/** The sum of a given local day ("YYYY-MM-DD" or a time). */
export const waterOnDate = (records: readonly WaterRecord[], day: number) => sumOnDay(records, day);

export function bmi(kg: unknown, cm: unknown): number | null {
  const w = num(kg);
  const h = num(cm);
  if (!w || !h) return null;
  return w / (h / 100) ** 2;
}

export function bmiLabel(value: number): string {
  if (value < 18.5) return '偏瘦';
  if (value < 24) return '正常';
  if (value < 28) return '偏胖';
  return '肥胖';
}

/** The live records with a readable weight, newest first. */
export function weightsNewestFirst(records: readonly WeightRecord[]): WeightRecord[] {
  return records
    .filter((r) => num(r.weight) !== null && timeOf(r) !== null && r.status !== 'deleted')
    .slice()
    .sort((a, b) => Number(b.record_time) - Number(a.record_time));
}

export function weightChange(records: readonly WeightRecord[]): number | null {
  const sorted = weightsNewestFirst(records);
  if (sorted.length < 2) return null;
  return Number(sorted[0].weight) - Number(sorted[1].weight);
}

export interface WeightStats {
  count: number;
  change: number;
  dailyChange: number;
  average: number;
  max: number;
  min: number;
}

/** Over records newest first. */
export function computeWeightStats(records: readonly WeightRecord[]): WeightStats | null {
  const sorted = weightsNewestFirst(records);
  if (sorted.length === 0) return null;
  const weights = sorted.map((r) => Number(r.weight));
  const change = weights[0] - weights[weights.length - 1];
  const days = new Set(sorted.map((r) => dateKey(Number(r.record_time)))).size;
  return {
    count: weights.length,
    change,
    dailyChange: days > 1 ? change / (days - 1) : 0,
    average: weights.reduce((a, b) => a + b, 0) / weights.length,
    max: Math.max(...weights),
    min: Math.min(...weights),
  };
}

/** 42 local days starting on the Monday on or before the 1st (month 1..12). */
export function buildWaterMonth(year: number, month: number): Date[] {
  const first = new Date(year, month - 1, 1);
  const back = (first.getDay() + 6) % 7;
  return Array.from({ length: 42 }, (_, i) => new Date(year, month - 1, 1 - back + i));
}

export function dayLabel(date: Date | number, now = Date.now()): string {
  const d = new Date(date);
  const key = dateKey(d);
  if (key === dateKey(now)) return '今天';
  if (key === dateKey(daysBack(now, 1))) return '昨天';
  return `${d.getMonth() + 1}月${d.getDate()}日`;
}

/** One decimal, as the cards write weights. */
export const oneDecimal = (n: number) => (Math.round(n * 10) / 10).toFixed(1);
const signed = (n: number, digits = 1) => `${n > 0 ? '+' : ''}${n.toFixed(digits)}`;
export { signed as signedFixed };

/** "还差 Nml" below the goal, else the reached line. */
export function waterRemainText(today: number, goal: number): string {
  return goal > 0 && today < goal ? `还差 ${goal - today}ml` : '今日目标已达成 🎉';
}

/** The pane's line under the progress bar. */
export function waterProgressLine(today: number, goal: number): string {
  if (today > goal) return `今日目标已达成，多喝了 ${today - goal} ml`;
  if (today === goal) return '今日目标已达成';
  return `还需喝 ${goal - today} ml`;
}

/** The weight card's caption under the number. */
export function weightCaption(goal: WeightGoal, records: readonly WeightRecord[], formatDate = (t: number) => new Date(t).toLocaleDateString()): string {
  const newest = weightsNewestFirst(records)[0];
  const parts: string[] = [];
  const value = newest ? bmi(newest.weight, goal.height) : null;
  if (goal.need_show_bmi && newest && value !== null) parts.push(`BMI ${value.toFixed(1)} · ${bmiLabel(value)}`);
  const target = num(goal.target_weight);
  if (goal.has_target_weight && target !== null) {
    parts.push(`目标 ${target} 公斤${newest && Number(newest.weight) <= target ? ' · 已达成 🎉' : ''}`);
  } else {
    parts.push(newest ? `上次记录 ${formatDate(Number(newest.record_time))}` : '还没有体重记录');
  }
  return parts.join(' · ');
}

/** The gauge's fill: towards the target, else towards BMI 22, else half. */
export function weightGaugeFraction(goal: WeightGoal, records: readonly WeightRecord[]): number {
  const newest = weightsNewestFirst(records)[0];
  const clamp = (v: number) => Math.min(1, Math.max(0, v));
  const target = num(goal.target_weight);
  if (goal.has_target_weight && target !== null && newest) {
    return clamp(1 - (Number(newest.weight) - target) / Math.max(target * 0.3, 1));
  }
  const value = newest ? bmi(newest.weight, goal.height) : null;
  if (value !== null) return clamp(1 - Math.abs(value - 22) / 10);
  return 0.5;
}

/** The line under the gauge. */
export function weightGaugeLine(goal: WeightGoal, records: readonly WeightRecord[]): string {
  const newest = weightsNewestFirst(records)[0];
  const target = num(goal.target_weight);
  if (goal.has_target_weight && target !== null && newest) {
    const w = Number(newest.weight);
    return w <= target ? '已达目标体重 🎉' : `距目标还有 ${oneDecimal(w - target)} kg`;
  }
  const value = newest ? bmi(newest.weight, goal.height) : null;
  if (goal.need_show_bmi && value !== null) return `BMI ${value.toFixed(1)} · ${bmiLabel(value)}`;
  return newest ? '继续保持' : '还没有体重记录';
}

export interface SparkPoint {
  x: number;
  y: number;
  weight: number;
}

/** The last 7 records oldest first in a 200 × 56 box with padding 6. */
export function sparklinePoints(records: readonly WeightRecord[]): SparkPoint[] {
  const last = weightsNewestFirst(records).slice(0, 7).reverse();
  const weights = last.map((r) => Number(r.weight));
  const min = Math.min(...weights);
  const max = Math.max(...weights);
  const range = max - min || 1;
  const n = last.length;
  return weights.map((w, i) => ({ x: n === 1 ? 100 : 6 + (i * 188) / (n - 1), y: 6 + (1 - (w - min) / range) * 36, weight: w }));
}

/** The amount dialog: a non-empty text that is a finite number above 0. */
export function readAmount(text: string): number | null {
  if (text.trim() === '') return null;
  const n = Number(text);
  return Number.isFinite(n) && n > 0 ? n : null;
}

/** Why an amount of water may not be saved, or none. */
export function waterAmountError(ml: number): string | null {
  if (!Number.isFinite(ml) || ml <= 0) return '请输入大于 0 的水量';
  if (ml > MAX_WATER_ML) return `单次水量不能超过 ${MAX_WATER_ML} ml`;
  return null;
}

/** Why a weight may not be saved, or none. */
export function weightAmountError(kg: number): string | null {
  if (!Number.isFinite(kg) || kg <= 0) return '请输入大于 0 的体重';
  if (kg < MIN_WEIGHT_KG || kg > MAX_WEIGHT_KG) return `体重应在 ${MIN_WEIGHT_KG}–${MAX_WEIGHT_KG} kg 之间`;
  return null;
}

export const roundWeight = (kg: number) => Math.round(kg * 10) / 10;

/** The hourly sums of one day's records (24 values). */
export function hourlyAmounts(records: readonly WaterRecord[], day: number): number[] {
  const key = dateKey(day);
  const hours = Array.from({ length: 24 }, () => 0);
  for (const r of records) {
    const t = timeOf(r);
    const ml = num(r.amount);
    if (t === null || ml === null || ml <= 0 || dateKey(t) !== key) continue;
    hours[new Date(t).getHours()] += ml;
  }
  return hours;
}

/** The days of the trend: this week Monday to Sunday, or the last 30 days ending today. */
export function trendDays(range: 'week' | 'month', now = Date.now()): Date[] {
  if (range === 'week') {
    const monday = new Date(weekStart(now));
    return Array.from({ length: 7 }, (_, i) => new Date(monday.getFullYear(), monday.getMonth(), monday.getDate() + i));
  }
  const today = new Date(dayStart(now));
  return Array.from({ length: 30 }, (_, i) => new Date(today.getFullYear(), today.getMonth(), today.getDate() - 29 + i));
}

/** The weight trend's points: one per day of the period, the newest weight of that day. */
export function weightTrend(records: readonly WeightRecord[], days: number, now = Date.now()): { label: string; value: number | null }[] {
  const newestByDay = new Map<string, number>();
  for (const r of weightsNewestFirst(records)) {
    const key = dateKey(Number(r.record_time));
    if (!newestByDay.has(key)) newestByDay.set(key, Number(r.weight));
  }
  const today = new Date(dayStart(now));
  return Array.from({ length: days }, (_, i) => {
    const d = new Date(today.getFullYear(), today.getMonth(), today.getDate() - (days - 1) + i);
    return { label: `${d.getMonth() + 1}/${d.getDate()}`, value: newestByDay.get(dateKey(d)) ?? null };
  });
}
