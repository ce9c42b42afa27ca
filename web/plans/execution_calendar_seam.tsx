// The shared month grid (`ExecutionMonthCalendar`) and its legend belong to the todo execution
// calendar. Until they are in the tree these seams stand in: an empty month-sized box, and no
// legend. The achievement card passes them the same props the real grid takes.
import type { EventGoalMonthDay } from './event_goal_engine';

export interface ExecutionMonthCalendarProps {
  month: string;
  days: readonly EventGoalMonthDay[];
  today: string;
  showPeriods: boolean;
}

export function ExecutionMonthCalendarSeam({ month }: ExecutionMonthCalendarProps) {
  return <div data-month={month} aria-label={`${month} 执行月历`} style={{ flex: 'none', width: 152, minHeight: 152 }} />;
}

export interface ExecutionCalendarLegendProps {
  showPeriods?: boolean;
  periodLabel?: string;
  achievedLabel?: string;
  showAbandoned?: boolean;
}

export function ExecutionCalendarLegendSeam(_props: ExecutionCalendarLegendProps) {
  return null;
}
