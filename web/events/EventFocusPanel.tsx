// The focus tab of an event: totals, the last 14 days, parts of the day, moods and the recent
// sessions.
import { useMemo } from 'react';
import { minutesLabel, timestamp } from '../core/time';
import { SummaryMetric, StatsCard } from '../ui';
import { DAY_PARTS, computeEventFocusStats, dailyFocusMinutes, focusDayParts, focusMoodCounts, lastDays } from './event_stats';
import { MONDAY_FIRST_WEEKDAYS } from './event_timeline';
import { clockText } from './focus_sessions';
import { SectionTitle } from './PaneFrame';
import styles from './EventDetail.module.css';

type Row = Record<string, unknown>;

export interface SimpleBar {
  label: string;
  value: number;
  text: string;
}

/** Vertical bars drawn in HTML: the value over each non-zero bar, heights against the largest. */
export function SimpleBarChart({ bars }: { bars: readonly SimpleBar[] }) {
  const largest = Math.max(1, ...bars.map((b) => b.value));
  return (
    <div className={styles.simpleBars} role="img" aria-label="近 14 天专注分钟">
      {bars.map((bar, i) => (
        <div key={i} className={styles.simpleBarColumn}>
          <span className={styles.simpleBarValue}>{bar.value > 0 ? bar.text : ''}</span>
          <div className={styles.simpleBarTrack}>
            <span className={styles.simpleBar} data-zero={bar.value > 0 ? undefined : 'true'} style={{ height: `${Math.max(bar.value > 0 ? 8 : 2, (bar.value / largest) * 100)}%` }} />
          </div>
          <span className={styles.simpleBarLabel}>{bar.label}</span>
        </div>
      ))}
    </div>
  );
}

function HorizontalBars({ rows }: { rows: readonly { label: string; value: number; text: string }[] }) {
  const largest = Math.max(1, ...rows.map((r) => r.value));
  return (
    <ul className={styles.hBars}>
      {rows.map((row) => (
        <li key={row.label} className={styles.hBarRow}>
          <span className={styles.hBarLabel}>{row.label}</span>
          <span className={styles.hBarTrack}>
            <span className={styles.hBar} style={{ width: `${(row.value / largest) * 100}%` }} />
          </span>
          <span className={styles.hBarValue}>{row.text}</span>
        </li>
      ))}
    </ul>
  );
}

export function recentSessionLabel(session: Row): { day: string; time: string; minutes: string } {
  const start = timestamp(session.start_time);
  const d = new Date(start);
  return {
    day: `${d.getMonth() + 1}月${d.getDate()}日 周${MONDAY_FIRST_WEEKDAYS[(d.getDay() + 6) % 7]}`,
    time: clockText(start),
    minutes: minutesLabel(Math.max(1, Math.round((Number(session.duration) || 0) / 60))),
  };
}

export interface EventFocusPanelProps {
  sessions: readonly Row[];
  now: number;
  onOpenSession(session: Row): void;
  onShowAll(): void;
}

export function EventFocusPanel({ sessions, now, onOpenSession, onShowAll }: EventFocusPanelProps) {
  const stats = useMemo(() => computeEventFocusStats(sessions, now), [sessions, now]);
  const trend = useMemo(() => {
    const days = lastDays(14, now);
    const minutes = dailyFocusMinutes(sessions, days);
    return days.map((key, i) => {
      const [, m, d] = key.split('-').map(Number);
      return { label: i % 2 === 0 || i === days.length - 1 ? `${m}/${d}` : '', value: minutes[i], text: minutesLabel(minutes[i]) };
    });
  }, [sessions, now]);
  if (!stats) {
    return (
      <div className={styles.panel}>
        <div className={styles.empty}>
          <strong>暂无专注记录</strong>
          <span>完成一次专注后，这里会显示专注统计</span>
        </div>
      </div>
    );
  }
  const parts = focusDayParts(sessions);
  const moods = focusMoodCounts(sessions);
  const moodTotal = moods.reduce((a, m) => a + m.count, 0);
  return (
    <div className={styles.panel}>
      <div className={styles.tiles} data-columns="3">
        <SummaryMetric label="累计专注" value={minutesLabel(stats.totalMinutes)} />
        <SummaryMetric label="专注次数" value={stats.count} />
        <SummaryMetric label="日均专注" value={minutesLabel(Math.round(stats.avgDailyMinutes))} />
      </div>
      <StatsCard className={styles.statsCard}>
        <SectionTitle>近 14 天专注趋势</SectionTitle>
        <SimpleBarChart bars={trend} />
      </StatsCard>
      <StatsCard className={styles.statsCard}>
        <SectionTitle>专注时段分布</SectionTitle>
        <HorizontalBars rows={DAY_PARTS.map((label, i) => ({ label, value: parts[i], text: minutesLabel(parts[i]) }))} />
      </StatsCard>
      <StatsCard className={styles.statsCard}>
        <div className={styles.cardHeader}>
          <SectionTitle>专注心情</SectionTitle>
          <span className={styles.cardFigure}>{moodTotal} 条</span>
        </div>
        {moods.length ? (
          <HorizontalBars rows={moods.map((m) => ({ label: `${m.emoji} ${m.label}`, value: m.count, text: `${m.count} 次` }))} />
        ) : (
          <p className={styles.note}>暂无心情记录</p>
        )}
      </StatsCard>
      <StatsCard className={styles.statsCard}>
        <div className={styles.cardHeader}>
          <SectionTitle>最近专注</SectionTitle>
          <button type="button" className={styles.linkButton} onClick={onShowAll}>
            查看全部
          </button>
        </div>
        <ul className={styles.recentList}>
          {sessions.slice(0, 8).map((session) => {
            const label = recentSessionLabel(session);
            return (
              <li key={String(session.id)}>
                <button type="button" className={styles.recentItem} onClick={() => onOpenSession(session)}>
                  <span>{label.day}</span>
                  <span className={styles.recentTime}>{label.time}</span>
                  <span className={styles.recentMinutes}>{label.minutes}</span>
                </button>
              </li>
            );
          })}
        </ul>
      </StatsCard>
    </div>
  );
}
