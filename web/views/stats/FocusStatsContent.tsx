// The focus tab: its own period (a week at first), the overview and report cards, how the period
// adds to the total, and the calendar of the period with a chosen day's hours.
import { useMemo, useState } from 'react';
import type { AppState } from '../../core/app_state';
import { isoWeekday } from '../../core/app_state';
import { rowsOf } from '../../core/sync_data';
import { dateKey, dayStart } from '../../core/time';
import { StatsCard } from '../../ui';
import { eventStatsDateFromKey, eventStatsRange, eventStatsRangeLabel, statsEvents, type StatsDimension } from './event_stats_model';
import { countedSessions, createAccumulation, createFocusReportData, eventFocusContributions, compactMinutes, minutesOf, sessionsIn } from './focus_stats_model';
import {
  DistributionStatsCard, FocusMoodCard, FocusOverviewCard, FocusTimeCard, MonthlyStatsCard, WeeklyStatsCard, YearlyStatsCard,
} from './FocusReportCards';
import { StatsPeriodFilter } from './StatsPeriodFilter';
import styles from './Stats.module.css';

type Row = Record<string, unknown>;

export interface FocusStatsContentProps {
  state: AppState;
  /** The events whose minutes are listed; the record-visible events of the state when absent. */
  events?: readonly Row[];
  now?: number;
}

export function FocusStatsContent({ state, events: given, now: clock }: FocusStatsContentProps) {
  const now = clock ?? Date.now();
  const [range, setRange] = useState<StatsDimension>('week');
  const [anchorKey, setAnchorKey] = useState(() => dateKey(now));
  const [weekday, setWeekday] = useState(() => isoWeekday(now));
  const anchor = useMemo(() => eventStatsDateFromKey(anchorKey, now), [anchorKey, now]);
  const rows = rowsOf(state.data, 'focus_sessions');
  const sessions = useMemo(() => countedSessions(rows), [rows]);
  const focusItems = rowsOf(state.data, 'focus_items');
  const events = useMemo(() => given ?? statsEvents(focusItems), [given, focusItems]);
  const report = useMemo(() => createFocusReportData(sessions, range, anchor, now), [sessions, range, anchor, now]);
  const accumulation = useMemo(() => createAccumulation(sessions, range, anchor), [sessions, range, anchor]);
  const period = useMemo(() => eventStatsRange(range, anchor), [range, anchor]);
  const contributions = useMemo(() => eventFocusContributions(events, sessionsIn(sessions, period)), [events, sessions, period]);
  const todayRange = { start: dayStart(now), end: dayStart(now) + 86_400_000 };
  const todays = minutesOf(sessionsIn(sessions, todayRange));

  return (
    <section className={styles.content} aria-label="专注统计">
      <div className={styles.contentHeader}>
        <div>
          <h2 className={styles.contentTitle}>专注统计</h2>
          <p className={styles.contentSubtitle}>{`全部专注项 · 今日 ${compactMinutes(todays)} · 累计 ${compactMinutes(minutesOf(sessions))}`}</p>
        </div>
        <StatsPeriodFilter
          dimension={range}
          date={anchor}
          now={now}
          onDimensionChange={(d) => {
            setRange(d);
            setAnchorKey(dateKey(now));
          }}
          onDateChange={setAnchorKey}
        />
      </div>
      <FocusReportCards report={report} range={range} />
      <DistributionStatsCard accumulation={accumulation} periodLabel={eventStatsRangeLabel(range, anchor)} entries={contributions} />
      <StatsCard className={styles.card}>
        <h3 className={styles.cardTitle}>专注日历</h3>
        {range === 'week' ? (
          <WeeklyStatsCard sessions={sessions} weekStartMs={period.start} selectedWeekday={weekday} onSelectWeekday={setWeekday} />
        ) : range === 'month' ? (
          <MonthlyStatsCard sessions={sessions} monthStart={period.start} now={now} />
        ) : (
          <YearlyStatsCard sessions={sessions} year={anchor.getFullYear()} />
        )}
      </StatsCard>
    </section>
  );
}

/** The overview over the whole width, the time slot and mood cards side by side. */
export function FocusReportCards({ report, range }: { report: ReturnType<typeof createFocusReportData>; range: StatsDimension }) {
  return (
    <>
      <FocusOverviewCard data={report} range={range} />
      <div className={styles.pair}>
        <FocusTimeCard data={report} />
        <FocusMoodCard data={report} />
      </div>
    </>
  );
}
