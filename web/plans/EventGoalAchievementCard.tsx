import { useLayoutEffect, useMemo, useRef, useState } from 'react';
import { dateKey } from '../core/time';
import { eventGoalTargetCaption, readEventGoal } from './event_goal';
import { eventGoalMonthDays, monthKeysAround } from './event_goal_engine';
import styles from './EventGoalAchievementCard.module.css';
import { ExecutionCalendarLegend, type ExecutionCalendarLegendProps, ExecutionMonthCalendar, type ExecutionMonthCalendarProps } from '../todos';
import { defaultWorkday, type WorkdayTest } from './workday';

type Row = Record<string, unknown>;

export const MONTH_FALLBACK_WIDTH = 168;
const EDGE = 168;
const MONTHS_ADDED = 6;

export interface EventGoalAchievementCardProps {
  event: Row;
  records: readonly Row[];
  sessions: readonly Row[];
  /** Today's day key; the local day of now when absent. */
  today?: string;
  workday?: WorkdayTest;
  MonthCalendar?: React.ComponentType<ExecutionMonthCalendarProps>;
  Legend?: React.ComponentType<ExecutionCalendarLegendProps>;
}

function shiftMonth(month: string, by: number): string {
  const [y, m] = month.split('-').map(Number);
  const index = y * 12 + (m - 1) + by;
  return `${String(Math.floor(index / 12)).padStart(4, '0')}-${String((index % 12) + 1).padStart(2, '0')}`;
}

/** The goal's caption and a scrolling strip of month calendars of its achieved and missed windows. */
export function EventGoalAchievementCard({
  event, records, sessions, today, workday = defaultWorkday,
  MonthCalendar = ExecutionMonthCalendar, Legend = ExecutionCalendarLegend,
}: EventGoalAchievementCardProps) {
  const goal = readEventGoal(event);
  const todayKey = today ?? dateKey(Date.now());
  const [months, setMonths] = useState(() => monthKeysAround(todayKey, 12, 12));
  const stripRef = useRef<HTMLDivElement>(null);
  const prepended = useRef(0);
  const placed = useRef(false);
  const active = Boolean(goal && goal.enabled && Number(goal.targetAmount) > 0);

  const monthWidth = () => {
    const children = stripRef.current?.children;
    if (!children || children.length < 2) return MONTH_FALLBACK_WIDTH;
    const width = (children[1] as HTMLElement).offsetLeft - (children[0] as HTMLElement).offsetLeft;
    return width > 0 ? width : MONTH_FALLBACK_WIDTH;
  };

  useLayoutEffect(() => {
    const strip = stripRef.current;
    if (!strip) return;
    if (!placed.current) {
      placed.current = true;
      strip.scrollLeft = months.indexOf(todayKey.slice(0, 7)) * monthWidth();
    } else if (prepended.current > 0) {
      // Months added in front: keep the same month in view.
      strip.scrollLeft += prepended.current * monthWidth();
      prepended.current = 0;
    }
  }, [months, todayKey, active]);

  const days = useMemo(() => {
    const out = new Map<string, ReturnType<typeof eventGoalMonthDays>>();
    if (active) for (const month of months) out.set(month, eventGoalMonthDays(event, month, records, sessions, todayKey, workday));
    return out;
  }, [active, months, event, records, sessions, todayKey, workday]);

  if (!goal || !active) return null;
  const showPeriods = goal.frequency.type !== 'NONE';

  const onScroll = () => {
    const strip = stripRef.current;
    if (!strip || prepended.current > 0) return;
    if (strip.scrollLeft < EDGE) {
      prepended.current = MONTHS_ADDED;
      setMonths((list) => [...Array.from({ length: MONTHS_ADDED }, (_, i) => shiftMonth(list[0], i - MONTHS_ADDED)), ...list]);
    } else if (strip.scrollLeft + strip.clientWidth > strip.scrollWidth - EDGE) {
      setMonths((list) => [...list, ...Array.from({ length: MONTHS_ADDED }, (_, i) => shiftMonth(list[list.length - 1], i + 1))]);
    }
  };

  return (
    <section className={styles.card} aria-label="目标达成">
      <h3 className={styles.title}>目标达成</h3>
      <p className={styles.caption}>{eventGoalTargetCaption(goal)}</p>
      <div ref={stripRef} className={styles.strip} tabIndex={0} aria-label="目标达成月历，可横向滚动查看月份" onScroll={onScroll}>
        {months.map((month) => (
          <MonthCalendar key={month} month={month} days={days.get(month) ?? []} today={todayKey} showPeriods={showPeriods} />
        ))}
      </div>
      <Legend showPeriods={showPeriods} />
    </section>
  );
}
