// The calendar tab: a week (or, expanded, a month with lunar labels) around the selected day,
// then that day's agenda.
import { ChevronLeft, ChevronRight } from 'lucide-react';
import { useEffect, useEffectEvent, useMemo, useState } from 'react';
import type { TrayCalendarEntry } from './tray_read_models';
import { festivalOf, lunarDayLabel } from '../plans';
import { addDays, parseDayKey } from '../todos';
import { monthCells, shiftMonth, weekCells, WEEKDAY_NAMES, type CalendarCell } from './tray_model';
import { TrayTimeline } from './TrayTimeline';
import styles from './Tray.module.css';

const HEADS = [...WEEKDAY_NAMES.slice(1), WEEKDAY_NAMES[0]];

export interface TrayCalendarProps {
  entries: readonly TrayCalendarEntry[];
  today: string;
  now: number;
  /** Changes when the panel is shown again: back to today. */
  resetSignal: number;
}

const monthOf = (day: string) => {
  const f = parseDayKey(day);
  return { year: f?.year ?? 1970, month: f?.month ?? 1 };
};

export function TrayCalendar({ entries, today, now, resetSignal }: TrayCalendarProps) {
  const [selected, setSelected] = useState(today);
  const [expanded, setExpanded] = useState(false);
  const [shown, setShown] = useState(() => monthOf(today));
  // Only a new showing of the panel resets; a new minute does not.
  const resetToToday = useEffectEvent(() => {
    setSelected(today);
    setShown(monthOf(today));
  });
  useEffect(() => resetToToday(), [resetSignal]);

  const busyDays = useMemo(() => new Set(entries.map((entry) => entry.date)), [entries]);
  const selectedMonth = monthOf(selected);
  const todayMonth = monthOf(today);
  const cells: CalendarCell[] = expanded ? monthCells(shown.year, shown.month) : weekCells(selected);
  const todayDisabled =
    selected === today && (!expanded || (shown.year === todayMonth.year && shown.month === todayMonth.month));

  const step = (by: number) => {
    if (expanded) setShown(shiftMonth(shown.year, shown.month, by));
    else setSelected(addDays(selected, 7 * by));
  };
  const goToday = () => {
    setSelected(today);
    setShown(todayMonth);
  };

  return (
    <section aria-label="日历">
      <div className={styles.calHead}>
        <span className={styles.calTitle} data-testid="tray-calendar-title">
          {expanded ? `${shown.year}年${shown.month}月` : `${selectedMonth.month}月`}
        </span>
        <button type="button" className={styles.textButton} disabled={todayDisabled} onClick={goToday}>
          今天
        </button>
        <button
          type="button"
          className={styles.iconButton}
          title={expanded ? '上个月' : '上一周'}
          aria-label={expanded ? '上个月' : '上一周'}
          onClick={() => step(-1)}
        >
          <ChevronLeft size={16} />
        </button>
        <button
          type="button"
          className={styles.iconButton}
          title={expanded ? '下个月' : '下一周'}
          aria-label={expanded ? '下个月' : '下一周'}
          onClick={() => step(1)}
        >
          <ChevronRight size={16} />
        </button>
        <button
          type="button"
          className={styles.textButton}
          onClick={() => {
            if (!expanded) setShown(selectedMonth);
            setExpanded(!expanded);
          }}
        >
          {expanded ? '收起月历' : '展开月历'}
        </button>
      </div>
      <div className={styles.grid}>
        {HEADS.map((head) => (
          <span key={head} className={styles.weekHead}>
            {head}
          </span>
        ))}
        {cells.map((cell) => {
          const f = parseDayKey(cell.day);
          const lunar = expanded && f ? lunarDayLabel(f.year, f.month, f.day) : '';
          const festival = expanded && f ? festivalOf(f.year, f.month, f.day) !== '' : false;
          return (
            <button
              key={cell.day}
              type="button"
              className={styles.cell}
              data-testid="tray-calendar-cell"
              data-day={cell.day}
              data-today={cell.day === today}
              data-selected={cell.day === selected}
              data-outside={!cell.inMonth}
              aria-pressed={cell.day === selected}
              onClick={() => setSelected(cell.day)}
            >
              <span className={styles.cellDay}>{cell.dayOfMonth}</span>
              {expanded && (
                <span className={styles.cellLunar} data-festival={festival}>
                  {lunar}
                </span>
              )}
              {busyDays.has(cell.day) && <span className={styles.cellDot} data-testid="tray-calendar-dot" />}
            </button>
          );
        })}
      </div>
      <TrayTimeline entries={entries} day={selected} today={today} now={now} />
    </section>
  );
}
