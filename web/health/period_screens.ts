// The figures of the cycle screens: the ring's dots, the calendar's phase bands, the history rows
// and the analysis matrix. Pure over the cycle model.
import {
  cycles, dayPhase, dayState, distance, type DayPhase, type PeriodCycle, type PeriodRecord, type PeriodSettings, shift,
} from './period_model';

export const RING_RADIUS = 42.355;

/** The radius of a ring dot when n dots share the circle. */
export function ringDotRadius(n: number): number {
  const r = RING_RADIUS * Math.tan((2 * Math.PI * RING_RADIUS / n - 4 / Math.PI) / (2 * RING_RADIUS));
  return Math.min(10, Math.max(0.5, r));
}

export type RingPhase = 'period' | 'ovulation' | 'fertile' | 'plain';

/** One dot per cycle day, clockwise from the top. */
export function ringDots(cycleLength: number, periodLength: number): { x: number; y: number; r: number; phase: RingPhase }[] {
  const n = Math.max(1, cycleLength);
  const r = ringDotRadius(n);
  return Array.from({ length: n }, (_, k) => {
    const angle = ((-90 + (k * 360) / n) * Math.PI) / 180;
    let phase: RingPhase = 'plain';
    if (k < periodLength) phase = 'period';
    else if (k === n - 14) phase = 'ovulation';
    else if (k >= n - 19 && k <= n - 10) phase = 'fertile';
    return { x: RING_RADIUS * Math.cos(angle), y: RING_RADIUS * Math.sin(angle), r, phase };
  });
}

export const PHASE_CODE: Record<DayPhase, number> = { none: 0, period: 1, predicted: 2, fertile: 3, ovulation: 4 };
const PHASE_SUFFIX: Record<DayPhase, string> = { none: '', period: '，经期', predicted: '，预测经期', ovulation: '，排卵日', fertile: '，排卵期' };

export interface CalendarDay {
  date: string;
  phase: DayPhase;
  bandStart: boolean;
  bandEnd: boolean;
  future: boolean;
  today: boolean;
  recorded: boolean;
  label: string;
}

/** The month "YYYY-MM" as Monday-first cells: null for the blanks before the 1st. */
export function periodMonth(settings: PeriodSettings, records: readonly PeriodRecord[], month: string, today: string): (CalendarDay | null)[] {
  const [y, m] = month.split('-').map(Number);
  const count = new Date(y, m, 0).getDate();
  const blanks = (new Date(y, m - 1, 1).getDay() + 6) % 7;
  const dates = Array.from({ length: count }, (_, i) => `${month}-${String(i + 1).padStart(2, '0')}`);
  const phase = (date: string) => dayPhase(dayState(settings, records, date, today));
  const phases = dates.map(phase);
  const recorded = new Set(records.map((r) => r.date));
  const days = dates.map((date, i): CalendarDay => {
    const weekday = (blanks + i) % 7;
    const p = phases[i];
    return {
      date,
      phase: p,
      bandStart: weekday === 0 || i === 0 || phases[i - 1] !== p,
      bandEnd: weekday === 6 || i === count - 1 || phases[i + 1] !== p,
      future: date > today,
      today: date === today,
      recorded: recorded.has(date),
      label: `${m}月${Number(date.slice(8))}日${PHASE_SUFFIX[p]}`,
    };
  });
  return [...Array.from({ length: blanks }, () => null), ...days];
}

/** The rounded means over complete cycles, or none. */
export function historyMeans(list: readonly PeriodCycle[]): { period: number | null; cycle: number | null } {
  const complete = list.filter((c) => c.complete);
  if (!complete.length) return { period: null, cycle: null };
  const mean = (xs: number[]) => Math.round(xs.reduce((a, b) => a + b, 0) / xs.length);
  return { period: mean(complete.map((c) => c.periodLength)), cycle: mean(complete.map((c) => c.cycleLength)) };
}

/** The cycles up to today, newest first. */
export function cyclesNewestFirst(settings: PeriodSettings, records: readonly PeriodRecord[], today: string): PeriodCycle[] {
  return cycles(settings, records, today).slice().reverse();
}

export interface CycleDot {
  day: number;
  phase: RingPhase;
  future: boolean;
  today: boolean;
  numbered: boolean;
}

/** A history row's dots: one per cycle day; phases beyond the period only when the cycle leaves room. */
export function cycleRowDots(c: PeriodCycle, today: string): CycleDot[] {
  const n = c.cycleLength;
  const room = n - c.periodLength > 19;
  return Array.from({ length: n }, (_, k) => {
    const date = shift(c.start, k);
    let phase: RingPhase = 'plain';
    if (k < c.periodLength) phase = 'period';
    else if (room && k === n - 14) phase = 'ovulation';
    else if (room && k >= n - 19 && k <= n - 10) phase = 'fertile';
    return { day: k + 1, phase, future: date > today, today: date === today, numbered: k === c.periodLength - 1 || k === n - 1 };
  });
}

/** "当前周期：" and the span of a cycle row. */
export function cycleRowTitle(c: PeriodCycle, today: string): string {
  const md = (d: string) => `${Number(d.slice(5, 7))}月${Number(d.slice(8))}日`;
  if (!c.complete) return `当前周期：${md(c.start)}~今日(${distance(c.start, today) + 1}天)`;
  return `${md(c.start)}~${md(shift(c.nextStart as string, -1))}`;
}

/** The analysis matrix of one option group over one cycle: per option, the marked day indexes. */
export function analysisMatrix(
  c: PeriodCycle,
  records: readonly PeriodRecord[],
  today: string,
  pick: (r: PeriodRecord) => number[],
): { days: number; marks: Map<number, Set<number>> } {
  const days = c.complete ? c.cycleLength : distance(c.start, today) + 1;
  const marks = new Map<number, Set<number>>();
  for (const r of records) {
    const k = distance(c.start, r.date);
    if (k < 0 || k >= days) continue;
    for (const id of pick(r)) {
      if (!marks.has(id)) marks.set(id, new Set());
      marks.get(id)!.add(k);
    }
  }
  return { days, marks };
}
