// "计划日历" of the todo detail pane: the months of the execution calendar side by side, the
// current one first in view; more months are added as the scroll nears either end.
import { useLayoutEffect, useRef, useState } from 'react';
import { todayKey } from './todo_days';
import { shiftMonth, todoExecutionMonthDays, type TodoExecutionCalendar } from './todo_calendar';
import { ExecutionMonthCalendar } from './ExecutionMonthCalendar';
import { ExecutionCalendarLegend } from './ExecutionCalendarLegend';
import styles from './TodoExecutionCalendarView.module.css';

const MORE_MONTHS = 6;

export function TodoExecutionCalendarView({ calendar }: { calendar: TodoExecutionCalendar }) {
  const [months, setMonths] = useState(() => calendar.months.map((m) => m.month));
  const scroller = useRef<HTMLDivElement>(null);
  const currentMonth = calendar.months[calendar.currentMonthIndex]?.month;
  // Width added in front by the last extension: the view moves by it to keep its place.
  const addedInFront = useRef<number | null>(null);
  const extending = useRef(false);
  const today = todayKey();

  useLayoutEffect(() => {
    const el = scroller.current;
    const current = el?.querySelector<HTMLElement>(`[data-month="${currentMonth}"]`);
    // The scroller is positioned, so a month's offset is measured from its own left edge.
    if (el && current) el.scrollLeft = current.offsetLeft;
  }, [currentMonth]);

  useLayoutEffect(() => {
    const el = scroller.current;
    if (el && addedInFront.current !== null) {
      el.scrollLeft += el.scrollWidth - addedInFront.current;
      addedInFront.current = null;
    }
    extending.current = false;
  }, [months]);

  const onScroll = () => {
    const el = scroller.current;
    if (!el || extending.current) return;
    const width = el.clientWidth;
    if (el.scrollLeft < width) {
      extending.current = true;
      addedInFront.current = el.scrollWidth;
      setMonths((list) => [...Array.from({ length: MORE_MONTHS }, (_, i) => shiftMonth(list[0], i - MORE_MONTHS)), ...list]);
    } else if (el.scrollWidth - el.scrollLeft - width < width) {
      extending.current = true;
      setMonths((list) => [...list, ...Array.from({ length: MORE_MONTHS }, (_, i) => shiftMonth(list[list.length - 1], i + 1))]);
    }
  };

  return (
    <section className={styles.section} aria-labelledby="todo-execution-calendar-title">
      <h3 id="todo-execution-calendar-title" className={styles.heading}>
        计划日历
      </h3>
      <div
        ref={scroller}
        className={styles.scroller}
        role="region"
        aria-label="待办执行月历，可横向滚动查看月份"
        tabIndex={0}
        onScroll={onScroll}
      >
        {months.map((key) => {
          const month = calendar.monthAt(key);
          return (
            <div key={key} className={styles.month} data-month={key}>
              <ExecutionMonthCalendar month={key} days={todoExecutionMonthDays(month)} today={today} showPeriods />
              <p className={styles.summary}>{month.summary}</p>
            </div>
          );
        })}
      </div>
      <ExecutionCalendarLegend periodLabel="执行周期" achievedLabel="已完成" showAbandoned />
    </section>
  );
}
