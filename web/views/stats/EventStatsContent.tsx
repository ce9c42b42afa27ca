// The event tab: summary figures of the chosen period, the rolling year of all records, the
// distribution of records over events, and one heatmap card per event that opens its detail.
import { memo, useMemo, useState, type CSSProperties, type KeyboardEvent } from 'react';
import { Checkbox } from 'antd';
import type { AppState } from '../../core/app_state';
import { rowsOf } from '../../core/sync_data';
import { dottedDate } from './event_stats_model';
import { EventIcon, SliderTabSwitch, StatsCard, SummaryMetric, tokens } from '../../ui';
import { displayColor } from '../../events';
import {
  countByDay, createDistribution, createDurationDistribution, createSummaryMetrics, currentMonthCells, currentWeekCells, eventRecordsForStats,
  eventStatsDateFromKey, eventStatsRange, filterRecordsByEventStatsRange, formatMinutes, rollingYearHeatmap, statsEvents, type DayCell,
  type DistributionEntry, type RollingHeatmap, type StatsDimension,
} from './event_stats_model';
import { ShareDonut } from './ShareDonut';
import { StatsPeriodFilter } from './StatsPeriodFilter';
import styles from './Stats.module.css';

type Row = Record<string, unknown>;
const WEEKDAYS = ['周一', '周二', '周三', '周四', '周五', '周六', '周日'];
const SHORT_WEEKDAYS = ['一', '二', '三', '四', '五', '六', '日'];
const NO_RECORDS: readonly Row[] = [];

const asDimension = (value: string): StatsDimension => (value === 'week' || value === 'year' ? value : 'month');

export interface EventStatsContentProps {
  state: AppState;
  onDimensionChange(dimension: StatsDimension): void;
  onDateChange(date: string): void;
  onEventOpen(eventId: string): void;
  now?: number;
}

export function EventStatsContent({ state, onDimensionChange, onDateChange, onEventOpen, now: given }: EventStatsContentProps) {
  const now = given ?? Date.now();
  const dimension = asDimension(state.ui.eventStatsDimension);
  const date = useMemo(() => eventStatsDateFromKey(state.ui.eventStatsDate, now), [state.ui.eventStatsDate, now]);
  const events = rowsOf(state.data, 'focus_items');
  const records = rowsOf(state.data, 'event_records');
  const shownEvents = useMemo(() => statsEvents(events), [events]);
  const all = useMemo(() => eventRecordsForStats(events, records), [events, records]);
  const period = useMemo(() => filterRecordsByEventStatsRange(all, eventStatsRange(dimension, date)), [all, dimension, date]);
  const metrics = useMemo(() => createSummaryMetrics(events, period, now), [events, period, now]);
  const todayKey = dottedDate(now);
  const [onlyRecorded, setOnlyRecorded] = useState(false);
  const byEvent = useMemo(() => {
    const out = new Map<string, Row[]>();
    for (const r of all) {
      const list = out.get(String(r.event_id));
      if (list) list.push(r);
      else out.set(String(r.event_id), [r]);
    }
    return out;
  }, [all]);
  const recordedInPeriod = useMemo(() => new Set(period.map((r) => String(r.event_id))), [period]);
  const cards = onlyRecorded ? shownEvents.filter((e) => recordedInPeriod.has(String(e.id))) : shownEvents;
  const allCounts = useMemo(() => countByDay(all), [all]);

  return (
    <section className={styles.content} aria-label="事件统计">
      <div className={styles.contentHeader}>
        <div>
          <h2 className={styles.contentTitle}>全部事件 · 事件统计</h2>
          <p className={styles.contentSubtitle}>{`全部事件 / 数据截至 ${todayKey}`}</p>
        </div>
        <StatsPeriodFilter dimension={dimension} date={date} onDimensionChange={onDimensionChange} onDateChange={onDateChange} now={now} />
      </div>
      <StatsCard className={styles.card}>
        <h3 className={styles.cardTitle}>统计数据</h3>
        <div className={styles.metrics}>
          {metrics.map((m) => (
            <SummaryMetric key={m.label} label={m.label} value={m.value} />
          ))}
        </div>
      </StatsCard>
      <StatsCard className={styles.card}>
        <h3 className={styles.cardTitle}>记录热力图</h3>
        <RollingHeatmapGrid map={useMemo(() => rollingYearHeatmap(allCounts, now), [allCounts, now])} label="记录热力图" />
      </StatsCard>
      <DistributionCard events={events} all={all} period={period} onOpen={onEventOpen} />
      <Checkbox className={styles.onlyRecorded} checked={onlyRecorded} onChange={(e) => setOnlyRecorded(e.target.checked)}>
        只显示有记录的事项
      </Checkbox>
      <div className={dimension === 'year' ? styles.cardStack : styles.cardGrid} data-event-cards={dimension}>
        {cards.map((event) => (
          <EventHeatmapCard key={String(event.id)} event={event} records={byEvent.get(String(event.id)) ?? NO_RECORDS} dimension={dimension} now={now} onOpen={onEventOpen} />
        ))}
      </div>
    </section>
  );
}

function DistributionCard({ events, all, period, onOpen }: { events: readonly Row[]; all: readonly Row[]; period: readonly Row[]; onOpen(id: string): void }) {
  const [mode, setMode] = useState<'count' | 'duration'>('count');
  const counts = useMemo(() => createDistribution(events, all), [events, all]);
  const durations = useMemo(() => (mode === 'duration' ? createDurationDistribution(counts, period) : []), [mode, counts, period]);
  const entries = mode === 'count' ? counts : durations;
  const center = mode === 'count' ? `${period.length}次` : formatMinutes(durations.reduce((n, e) => n + e.value, 0));
  return (
    <StatsCard className={styles.card}>
      <div className={styles.cardHeader}>
        <h3 className={styles.cardTitle}>事件记录分布</h3>
        <SliderTabSwitch
          size="small"
          ariaLabel="分布方式"
          options={[
            { value: 'count', label: '按次数' },
            { value: 'duration', label: '按时长' },
          ]}
          value={mode}
          onChange={setMode}
        />
      </div>
      {entries.length === 0 ? (
        <p className={styles.empty}>暂无事件记录</p>
      ) : (
        <div className={styles.distribution}>
          <ShareDonut
            label="事件记录分布"
            centerPrimary={center}
            centerSecondary="累计总计"
            slices={entries.map((e) => ({ key: e.eventId, label: e.label, value: e.value, percentage: e.percentage, color: e.color, hint: `记录次数 ${e.valueText} · ${e.percentage}%` }))}
          />
          <DistributionRows entries={entries} onOpen={onOpen} />
        </div>
      )}
    </StatsCard>
  );
}

export function DistributionRows({ entries, onOpen }: { entries: readonly DistributionEntry[]; onOpen?(id: string): void }) {
  return (
    <ul className={styles.distributionRows}>
      {entries.map((e) => {
        const body = (
          <>
            <span className={styles.dot} style={{ background: e.color }} />
            <span className={styles.rowLabel}>{e.label}</span>
            <span className={styles.rowValue}>{e.valueText.replace(/\s+/g, '')}</span>
            <span className={styles.rowTrack}>
              <span className={styles.rowBar} style={{ width: `${Math.max(e.percentage, e.value > 0 ? 1 : 0)}%`, background: e.color }} />
            </span>
            <span className={styles.rowShare}>{`${e.percentage}%`}</span>
          </>
        );
        return (
          <li key={e.eventId}>
            {onOpen ? (
              <button type="button" className={styles.distributionRow} onClick={() => onOpen(e.eventId)}>
                {body}
              </button>
            ) : (
              <div className={styles.distributionRow}>{body}</div>
            )}
          </li>
        );
      })}
    </ul>
  );
}

/** The 53 weeks ending this week, a column per week, Monday at the top. */
export function RollingHeatmapGrid({ map, label }: { map: RollingHeatmap; label: string }) {
  return (
    <div className={styles.heatScroll}>
      <div className={styles.rollingGrid} role="img" aria-label={label}>
        {map.months.map((m) => (
          <span key={`${m.column}-${m.label}`} className={styles.heatMonth} style={{ gridColumn: m.column + 2, gridRow: 1 }}>
            {m.label}
          </span>
        ))}
        {WEEKDAYS.map((w, i) => (
          <span key={w} className={styles.heatWeekday} style={{ gridColumn: 1, gridRow: i + 2 }}>
            {w}
          </span>
        ))}
        {map.cells.map((cell, i) => (
          <HeatCell key={i} cell={cell} style={{ gridColumn: Math.floor(i / 7) + 2, gridRow: (i % 7) + 2 }} />
        ))}
      </div>
    </div>
  );
}

function HeatCell({ cell, style, showCount = false }: { cell: DayCell | null; style?: CSSProperties; showCount?: boolean }) {
  if (!cell) return <span className={styles.heatCell} data-blank="true" style={style} />;
  const text = showCount ? (cell.count > 0 ? String(cell.count) : '') : cell.monthStart ? '1' : '';
  return (
    <span className={styles.heatCell} data-level={cell.level ?? undefined} style={style} title={`${cell.key} · ${cell.count} 次`}>
      {text}
    </span>
  );
}

// Memoised: a period change leaves the cards alone, they always show the current period.
const EventHeatmapCard = memo(function EventHeatmapCard({ event, records, dimension, now, onOpen }: { event: Row; records: readonly Row[]; dimension: StatsDimension; now: number; onOpen(id: string): void }) {
  const counts = useMemo(() => countByDay(records), [records]);
  const id = String(event.id);
  const name = String(event.name ?? '');
  const open = () => onOpen(id);
  const onKeyDown = (e: KeyboardEvent) => {
    if (e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      open();
    }
  };
  return (
    <div
      className={styles.eventCard}
      role="button"
      tabIndex={0}
      aria-label={name}
      data-event-card={id}
      style={{ '--stats-accent': displayColor(event.color, tokens.colorPrimary) } as CSSProperties}
      onClick={open}
      onKeyDown={onKeyDown}
    >
      <div className={styles.eventCardHeader}>
        <EventIcon icon={String(event.icon ?? '')} className={styles.eventIcon} />
        <span className={styles.eventName}>{name}</span>
      </div>
      {dimension === 'week' ? (
        <div className={styles.weekCells}>
          {currentWeekCells(counts, now).map((cell, i) => (
            <div key={cell.key} className={styles.weekCell}>
              <HeatCell cell={cell} showCount />
              <span>{SHORT_WEEKDAYS[i]}</span>
            </div>
          ))}
        </div>
      ) : dimension === 'month' ? (
        <>
          <div className={styles.monthCells}>
            {SHORT_WEEKDAYS.map((w) => (
              <span key={w} className={styles.monthHead}>
                {w}
              </span>
            ))}
            {currentMonthCells(counts, now).map((cell, i) => (
              <HeatCell key={cell?.key ?? `b${i}`} cell={cell} showCount />
            ))}
          </div>
          <div className={styles.eventFooter}>
            <span>{`✓ ${records.length}`}</span>
            <span>{`☀ ${counts.size}`}</span>
          </div>
        </>
      ) : (
        <RollingHeatmapGrid map={rollingYearHeatmap(counts, now)} label={`${name} 记录热力图`} />
      )}
    </div>
  );
});
