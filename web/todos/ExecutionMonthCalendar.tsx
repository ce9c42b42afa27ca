// The month grid shared by the todo, plan and event-goal calendars: always 6 rows of 7 days,
// Monday first, with the execution periods drawn as dashed outlines behind each row.
import { addDays, isoWeekday, parseDayKey, type DayKey } from './todo_days';
import type { ExecutionCalendarDay } from './todo_calendar';
import styles from './ExecutionMonthCalendar.module.css';

export interface ExecutionMonthCalendarProps {
  /** "YYYY-MM" */
  month: string;
  days: readonly ExecutionCalendarDay[];
  today: DayKey;
  showPeriods: boolean;
}

const WEEKDAY_HEADER = ['一', '二', '三', '四', '五', '六', '日'];
const CELL = 20;
const GAP = 2;
const ROW_WIDTH = 7 * CELL + 6 * GAP; // 152

export interface PeriodOutline {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** One rectangle per run of consecutive cells of the same period in a row. */
export function periodOutlines(row: ReadonlyArray<ExecutionCalendarDay | null>): PeriodOutline[] {
  const out: PeriodOutline[] = [];
  let col = 0;
  while (col < row.length) {
    const period = row[col]?.period;
    if (!period) {
      col += 1;
      continue;
    }
    let end = col + 1;
    while (end < row.length && row[end]?.period?.[0] === period[0] && row[end]?.period?.[1] === period[1]) end += 1;
    const cells = end - col;
    out.push({ x: col * (CELL + GAP) + 1.5, y: 1.5, width: cells * CELL + (cells - 1) * GAP - 3, height: 17 });
    col = end;
  }
  return out;
}

/** The 42 cells of a month: the first day under its weekday, blanks around. */
export function monthGrid(month: string, days: readonly ExecutionCalendarDay[]): Array<ExecutionCalendarDay | null> {
  const first = `${month}-01`;
  const start = parseDayKey(first);
  if (!start) return Array(42).fill(null);
  const byDate = new Map(days.map((d) => [d.date, d]));
  const lead = isoWeekday(first) - 1;
  const cells: Array<ExecutionCalendarDay | null> = [];
  for (let i = 0; i < 42; i += 1) {
    const date = addDays(first, i - lead);
    cells.push(date.startsWith(month) ? (byDate.get(date) ?? { date }) : null);
  }
  return cells;
}

export function executionDayLabel(day: ExecutionCalendarDay, today: DayKey): string {
  let text = day.date;
  if (day.date === today) text += '，今天';
  text += day.period ? `，执行周期 ${day.period[0]} 至 ${day.period[1]}` : '，非执行周期';
  if (day.achieved) text += '，已达成';
  if (day.overdue) text += '，逾期';
  if (day.abandoned) text += '，已放弃';
  if (day.hasRecord) text += '，有记录';
  return text;
}

export function ExecutionMonthCalendar({ month, days, today, showPeriods }: ExecutionMonthCalendarProps) {
  const cells = monthGrid(month, days);
  const rows = Array.from({ length: 6 }, (_, r) => cells.slice(r * 7, r * 7 + 7));
  return (
    <div className={styles.calendar} role="grid" aria-label={`${month} 执行月历`}>
      <div className={styles.title}>{month.replace('-', '/')}</div>
      <div className={styles.row} role="row">
        {WEEKDAY_HEADER.map((w) => (
          <span key={w} className={styles.weekday} role="columnheader">
            {w}
          </span>
        ))}
      </div>
      {rows.map((row, r) => (
        <div key={r} className={styles.row} role="row">
          {showPeriods && (
            <svg className={styles.periods} width={ROW_WIDTH} height={CELL} viewBox={`0 0 ${ROW_WIDTH} ${CELL}`} aria-hidden="true">
              {periodOutlines(row).map((p) => (
                <rect
                  key={p.x}
                  x={p.x}
                  y={p.y}
                  width={p.width}
                  height={p.height}
                  className={styles.period}
                  fill="none"
                  strokeWidth={0.75}
                  strokeDasharray="3 2"
                />
              ))}
            </svg>
          )}
          {row.map((day, c) =>
            day ? (
              <span
                key={c}
                role="gridcell"
                className={styles.day}
                aria-label={executionDayLabel(day, today)}
                data-today={day.date === today || undefined}
                data-achieved={day.achieved || undefined}
                data-overdue={day.overdue || undefined}
                data-abandoned={day.abandoned || undefined}
              >
                {day.date === today ? '今' : Number(day.date.slice(8))}
                {day.hasRecord && <i className={styles.dot} />}
              </span>
            ) : (
              <span key={c} role="gridcell" className={styles.blank} aria-hidden="true" />
            ),
          )}
        </div>
      ))}
    </div>
  );
}
