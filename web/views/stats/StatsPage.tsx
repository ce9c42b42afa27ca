// The statistics page: its header with the three tabs and the content of the chosen one.
import type { AppState, StatsTab } from '../../core/app_state';
import { PageHeader } from '../../ui';
import type { StatsDimension } from './event_stats_model';
import { EventStatsContent } from './EventStatsContent';
import { FocusStatsContent } from './FocusStatsContent';
import { TodoStatsContent } from './TodoStatsContent';
import styles from './Stats.module.css';

export const STATS_TABS: readonly { value: StatsTab; label: string }[] = [
  { value: 'events', label: '事件统计' },
  { value: 'focus', label: '专注统计' },
  { value: 'todos', label: '待办统计' },
];

export interface StatsPageProps {
  state: AppState;
  onTabChange(tab: StatsTab): void;
  onEventStatsDimensionChange(dimension: StatsDimension): void;
  onEventStatsDateChange(date: string): void;
  onEventDetailOpen(eventId: string): void;
  /** The moment the page counts from; the clock's when absent. */
  now?: number;
}

/** The clock to the minute: the figures of one minute are the same, so memoised ones stay. */
const minuteNow = () => Math.floor(Date.now() / 60_000) * 60_000;

export function StatsPage({ state, onTabChange, onEventStatsDimensionChange, onEventStatsDateChange, onEventDetailOpen, now: given }: StatsPageProps) {
  const tab = state.ui.statsTab;
  const now = given ?? minuteNow();
  return (
    <div className={styles.page} data-stats-page="">
      <PageHeader
        title="统计"
        subtitle="回顾事件记录、专注投入与待办完成"
        actions={
          <div className={styles.tabs} role="tablist" aria-label="统计类型" data-guide="stats-tabs">
            {STATS_TABS.map((t) => (
              <button key={t.value} type="button" role="tab" className={styles.tab} aria-selected={t.value === tab} onClick={() => onTabChange(t.value)}>
                {t.label}
              </button>
            ))}
          </div>
        }
      />
      <div key={tab} className={styles.body} data-stats-tab={tab}>
        {tab === 'focus' ? (
          <FocusStatsContent state={state} now={now} />
        ) : tab === 'todos' ? (
          <TodoStatsContent state={state} now={now} />
        ) : (
          <EventStatsContent
            state={state}
            onDimensionChange={onEventStatsDimensionChange}
            onDateChange={onEventStatsDateChange}
            onEventOpen={onEventDetailOpen}
            now={now}
          />
        )}
      </div>
    </div>
  );
}
