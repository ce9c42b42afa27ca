// The cards of the focus tab: overview with the trend against the period before, the best time
// slot, the focus moods, how the period adds to the total, and the calendar of the period.
import { useMemo, useState, type ReactNode } from 'react';
import { dateKey, dayStart, minutesLabel } from '../../core/time';
import { StatsCard } from '../../ui';
import { dottedDate, formatMinutes, type StatsDimension } from './event_stats_model';
import {
  compactMinutes, durationComparison, focusLevel, formatAxisDuration, formatContribution, formatReportDuration, hourlyMinutes, minuteAxisTicks,
  minuteTickLabel, minutesByDay, percentageChange, type Accumulation, type CountedSession, type EventMinutes, type FocusReportData, type TrendPoint,
} from './focus_stats_model';
import { ShareDonut } from './ShareDonut';
import styles from './Stats.module.css';

export const LINE_CHART_VIEW_HEIGHT = 40;
export const LINE_CHART_TOP = 6;
export const LINE_CHART_BASELINE = 37;
export const LINE_CHART_AREA_BOTTOM = 38;
export const LINE_CHART_GRID_LINES = [7, 22, 37] as const;
export const BAR_MAX_HEIGHT = 140;

function CardHead({ title, badge, extra }: { title: string; badge?: string; extra?: ReactNode }) {
  return (
    <div className={styles.cardHeader}>
      <h3 className={styles.cardTitle}>
        {title}
        {badge ? <span className={styles.badge}>{badge}</span> : null}
      </h3>
      {extra}
    </div>
  );
}

const xy = (x: number, y: number) => `${x},${y}`;

/** Cubic curves whose control points lie a sixth of the neighbours' difference away. */
export function reportSmoothPath(points: readonly { x: number; y: number }[]): string {
  if (points.length < 2) return points.map((p, i) => `${i ? 'L' : 'M'}${xy(p.x, p.y)}`).join(' ');
  const at = (i: number) => points[Math.max(0, Math.min(points.length - 1, i))];
  const parts = [`M${xy(points[0].x, points[0].y)}`];
  for (let i = 0; i < points.length - 1; i += 1) {
    const [prev, from, to, next] = [at(i - 1), at(i), at(i + 1), at(i + 2)];
    parts.push(`C${xy(from.x + (to.x - prev.x) / 6, from.y + (to.y - prev.y) / 6)} ${xy(to.x - (next.x - from.x) / 6, to.y - (next.y - from.y) / 6)} ${xy(to.x, to.y)}`);
  }
  return parts.join(' ');
}

/** Which axis labels a trend of n buckets writes: all up to 12, else the first, every fifth and the last. */
export const trendLabelShown = (i: number, n: number) => n <= 12 || i === 0 || i === n - 1 || i % 5 === 0;

export function ReportLineChart({ current, previous, showValues }: { current: readonly TrendPoint[]; previous: readonly TrendPoint[]; showValues: boolean }) {
  const max = Math.max(1, ...current.map((p) => p.value), ...previous.map((p) => p.value));
  if (![...current, ...previous].some((p) => p.value > 0)) return <p className={styles.empty}>本期与上期暂无趋势数据</p>;
  const pointsOf = (list: readonly TrendPoint[]) =>
    list.map((p, i) => ({ x: 3 + (i * 94) / Math.max(1, list.length - 1), y: LINE_CHART_BASELINE - (p.value / max) * 31 }));
  const now = pointsOf(current);
  const before = pointsOf(previous);
  const line = reportSmoothPath(now);
  const area = now.length > 1 ? `${line} L${xy(now[now.length - 1].x, LINE_CHART_AREA_BOTTOM)} L${xy(now[0].x, LINE_CHART_AREA_BOTTOM)} Z` : '';
  return (
    <div className={styles.lineChart} data-chart="report-line">
      <div className={styles.linePlot}>
        <svg viewBox={`0 0 100 ${LINE_CHART_VIEW_HEIGHT}`} preserveAspectRatio="none" aria-hidden="true">
          <defs>
            <linearGradient id="focus-report-area" x1="0" x2="0" y1="0" y2="1">
              <stop offset="0%" stopColor="var(--color-primary)" stopOpacity={0.28} />
              <stop offset="100%" stopColor="var(--color-primary)" stopOpacity={0.02} />
            </linearGradient>
          </defs>
          {LINE_CHART_GRID_LINES.map((y) => (
            <line key={y} x1={3} x2={97} y1={y} y2={y} stroke="var(--color-border-subtle)" strokeWidth={1} vectorEffect="non-scaling-stroke" />
          ))}
          {area ? <path d={area} fill="url(#focus-report-area)" /> : null}
          <path d={reportSmoothPath(before)} fill="none" stroke="var(--color-text-quaternary, #b0b5be)" strokeWidth={1.5} strokeDasharray="4 3" vectorEffect="non-scaling-stroke" data-line="previous" />
          <path d={line} fill="none" stroke="var(--color-primary)" strokeWidth={2} vectorEffect="non-scaling-stroke" data-line="current" />
        </svg>
        {now.map((p, i) => (
          <span key={i} className={styles.lineDot} style={{ left: `${p.x}%`, top: `${(p.y / LINE_CHART_VIEW_HEIGHT) * 100}%` }}>
            {showValues && current[i].value > 0 ? <em>{formatAxisDuration(current[i].value)}</em> : null}
          </span>
        ))}
      </div>
      <div className={styles.lineLabels}>
        {current.map((p, i) =>
          trendLabelShown(i, current.length) ? (
            <span key={i} style={{ left: `${now[i].x}%` }}>
              {p.label}
            </span>
          ) : null,
        )}
      </div>
    </div>
  );
}

export function FocusOverviewCard({ data, range }: { data: FocusReportData; range: StatsDimension }) {
  const change = percentageChange(data.focusMinutes, data.previousFocusMinutes);
  const figures: [string, string][] = [
    ['本期投入', formatReportDuration(data.focusMinutes)],
    ['专注次数', String(data.sessionCount)],
    ['平均每次', formatReportDuration(data.averageSessionMinutes)],
    ['活跃天数', `${data.activeDays}/${data.activeDayTarget}`],
    ['最长一次', formatReportDuration(data.longestSessionMinutes)],
    [`峰值 · ${data.bestTrendLabel}`, formatReportDuration(data.bestTrendMinutes)],
  ];
  return (
    <StatsCard className={styles.card}>
      <CardHead title="专注总览" badge="总览" />
      <div className={styles.figures}>
        {figures.map(([label, value]) => (
          <div key={label} className={styles.figure}>
            <span>{label}</span>
            <strong>{value}</strong>
          </div>
        ))}
      </div>
      <div className={styles.comparison}>
        <span className={styles.comparisonLabel}>{data.comparisonLabel}</span>
        {change !== null ? (
          <span className={styles.change} data-direction={change >= 0 ? 'up' : 'down'}>
            {change >= 0 ? `↑${change}%` : `↓${Math.abs(change)}%`}
          </span>
        ) : null}
        <span className={styles.legendCurrent}>{data.currentPeriodLabel}</span>
        <span className={styles.legendPrevious}>{data.previousPeriodLabel}</span>
      </div>
      <ReportLineChart current={data.currentTrend} previous={data.previousTrend} showValues={range === 'week'} />
    </StatsCard>
  );
}

export interface ReportBar {
  label: string;
  value: number;
  hint?: string;
  /** Whether the label under the bar is written. */
  labelled?: boolean;
}

/**
 * Bars as tall as their share of `top`, or, without a top, of the largest value with every
 * non-zero bar at least 8 % high; three grid lines, labelled when `tickLabels` are given.
 */
export function ReportBarChart({ bars, top, tickLabels, height = 120 }: { bars: readonly ReportBar[]; top?: number; tickLabels?: readonly string[]; height?: number }) {
  const max = Math.max(1, ...bars.map((b) => b.value));
  const heightOf = (v: number) => (top ? (v / top) * 100 : v > 0 ? Math.max(8, (v / max) * 100) : 0);
  return (
    <div className={styles.barChart} data-chart="report-bar">
      {tickLabels ? (
        <div className={styles.barTicks} style={{ height }}>
          {tickLabels.map((t, i) => (
            <span key={i}>{t}</span>
          ))}
        </div>
      ) : null}
      <div className={styles.barPlotColumn}>
        <div className={styles.barPlot} style={{ height }}>
          {[0, 50, 100].map((p) => (
            <span key={p} className={styles.barGrid} style={{ bottom: `${p}%` }} />
          ))}
          {bars.map((b, i) => (
            <span key={i} className={styles.barSlot} title={b.hint}>
              <span className={styles.bar} style={{ height: `${Math.min(100, heightOf(b.value))}%` }} data-value={b.value} />
            </span>
          ))}
        </div>
        <div className={styles.barLabels}>
          {bars.map((b, i) => (
            <span key={i}>{b.labelled === false ? '' : b.label}</span>
          ))}
        </div>
      </div>
    </div>
  );
}

export function FocusTimeCard({ data }: { data: FocusReportData }) {
  return (
    <StatsCard className={styles.card}>
      <CardHead title="高效时段" badge="时段分布" />
      {data.sessionCount === 0 ? (
        <p className={styles.empty}>记录专注后即可发现高效时段</p>
      ) : (
        <>
          <strong className={styles.bigText}>{data.bestTimeText}</strong>
          <p className={styles.note}>
            {`${data.bestTimeSessionCount} 次专注集中于此`}
            {' · '}
            {`占本期 ${data.bestTimeSharePercent}%`}
          </p>
          <ReportBarChart bars={data.timeSlots.map((s) => ({ ...s, hint: `${s.label}:00 · ${minutesLabel(s.value)}` }))} />
        </>
      )}
    </StatsCard>
  );
}

const MOOD_COLORS: Record<string, string> = { distracted: 'var(--palette-warning)', normal: 'var(--palette-info)', focused: 'var(--palette-success)' };

export function FocusMoodCard({ data }: { data: FocusReportData }) {
  const total = data.moods.reduce((n, m) => n + m.count, 0);
  const dominant = data.moods.reduce((top, m) => (m.count > top.count ? m : top), data.moods[0]);
  const share = (n: number) => (total > 0 ? Math.floor((n * 100) / total) : 0);
  return (
    <StatsCard className={styles.card}>
      <CardHead title="专注状态" badge="状态" />
      {total === 0 ? (
        <p className={styles.empty}>本期暂无专注状态数据</p>
      ) : (
        <>
          <strong className={styles.bigText}>{`主导状态 ${dominant.label} ${share(dominant.count)}%`}</strong>
          <div className={styles.moodBar}>
            {data.moods.map((m) => (m.count ? <span key={m.key} style={{ flexGrow: m.count, background: MOOD_COLORS[m.key] }} /> : null))}
          </div>
          <ul className={styles.moodRows}>
            {data.moods.map((m) => (
              <li key={m.key}>
                <span className={styles.dot} style={{ background: MOOD_COLORS[m.key] }} />
                <span className={styles.rowLabel}>{m.label}</span>
                <span>{`${share(m.count)}%`}</span>
                <span className={styles.muted}>{`${m.count}次 · ${formatReportDuration(m.minutes)}`}</span>
              </li>
            ))}
          </ul>
        </>
      )}
    </StatsCard>
  );
}

export function DistributionStatsCard({ accumulation, periodLabel, entries }: { accumulation: Accumulation; periodLabel: string; entries: readonly EventMinutes[] }) {
  const a = accumulation;
  return (
    <StatsCard className={styles.card}>
      <CardHead title="时长构成与积累" extra={<span className={styles.muted}>{periodLabel}</span>} />
      <div className={styles.figures}>
        {[
          ['历史累计', compactMinutes(a.historyMinutes)],
          ['本期新增', `+${compactMinutes(a.periodMinutes)}`],
          ['截至本期', compactMinutes(a.totalMinutes)],
          ['较上一期', durationComparison(a.periodMinutes, a.previousMinutes)],
        ].map(([label, value]) => (
          <div key={label} className={styles.figure}>
            <span>{label}</span>
            <strong>{value}</strong>
          </div>
        ))}
      </div>
      <div className={styles.shareBar}>
        {/* A segment with no minutes is left out: it would only be its own label. */}
        {a.historyMinutes > 0 || a.periodMinutes === 0 ? (
          <span className={styles.shareHistory} style={{ flexGrow: a.historyShare }}>{`历史 ${formatContribution(a.historyShare)}`}</span>
        ) : null}
        {a.periodMinutes > 0 ? (
          <span className={styles.sharePeriod} style={{ flexGrow: a.periodShare, minWidth: 5 }}>
            {`本期 ${formatContribution(a.periodShare)}`}
          </span>
        ) : null}
      </div>
      <p className={styles.note}>
        {`本期贡献当前累计 ${formatContribution(a.periodShare)} · `}
        {a.periodMinutes > 0 ? `本期新增 ${compactMinutes(a.periodMinutes)}` : '本期暂无新增'}
      </p>
      <h4 className={styles.subTitle}>当前周期内，各专注事项的时长构成</h4>
      {entries.length === 0 ? (
        <p className={styles.empty}>暂无专注记录</p>
      ) : (
        <div className={styles.distribution}>
          <ShareDonut
            label="专注事项时长构成"
            centerPrimary={formatMinutes(a.periodMinutes)}
            centerSecondary="本期总计"
            labelMinPercent={5}
            slices={entries.map((e) => ({ key: e.eventId, label: e.label, value: e.minutes, percentage: e.share, color: e.color, hint: `专注时长 ${compactMinutes(e.minutes)}` }))}
          />
          <ul className={styles.distributionRows}>
            {entries.map((e) => (
              <li key={e.eventId} className={styles.distributionRow}>
                <span className={styles.dot} style={{ background: e.color }} />
                <span className={styles.rowLabel}>{e.label}</span>
                <span className={styles.rowValue}>{compactMinutes(e.minutes)}</span>
                <span className={styles.rowShare}>{`${e.share}%`}</span>
              </li>
            ))}
          </ul>
        </div>
      )}
    </StatsCard>
  );
}

// ---- the calendar card ----

const WEEKDAYS = ['周一', '周二', '周三', '周四', '周五', '周六', '周日'];
const addDays = (ms: number, n: number) => {
  const d = new Date(ms);
  return new Date(d.getFullYear(), d.getMonth(), d.getDate() + n).getTime();
};

export function SelectedDayFocusDistribution({ sessions, day }: { sessions: readonly CountedSession[]; day: number }) {
  const hours = useMemo(() => hourlyMinutes(sessions, day), [sessions, day]);
  const ticks = minuteAxisTicks(Math.max(...hours));
  return (
    <div className={styles.dayDistribution} data-day={dateKey(day)}>
      <h4 className={styles.subTitle}>{`${dottedDate(day)} 时间分布`}</h4>
      {hours.every((m) => m === 0) ? (
        <p className={styles.empty}>当天无专注记录</p>
      ) : (
        <ReportBarChart
          top={ticks[0]}
          tickLabels={ticks.map(minuteTickLabel)}
          bars={hours.map((m, h) => ({ label: `${h}时`, value: m, labelled: h % 4 === 0, hint: `${h}时 ${minutesLabel(m)}` }))}
        />
      )}
    </div>
  );
}

export function WeeklyStatsCard({ sessions, weekStartMs, selectedWeekday, onSelectWeekday }: { sessions: readonly CountedSession[]; weekStartMs: number; selectedWeekday: number; onSelectWeekday(day: number): void }) {
  const byDay = useMemo(() => minutesByDay(sessions), [sessions]);
  const days = Array.from({ length: 7 }, (_, i) => addDays(weekStartMs, i));
  const values = days.map((d) => byDay.get(dateKey(d)) ?? 0);
  const ticks = minuteAxisTicks(Math.max(1, ...values));
  return (
    <div className={styles.calendarBody}>
      <div className={styles.calendarMain}>
        <div className={styles.calendarTitle}>
          <strong>{`${dottedDate(days[0])} - ${dottedDate(days[6])}`}</strong>
          <span>{compactMinutes(values.reduce((n, v) => n + v, 0))}</span>
        </div>
        <div className={styles.weekBars}>
          <div className={styles.barTicks} style={{ height: BAR_MAX_HEIGHT }}>
            {ticks.map((t, i) => (
              <span key={i}>{minuteTickLabel(t)}</span>
            ))}
          </div>
          {days.map((d, i) => (
            <button key={d} type="button" className={styles.weekBar} aria-pressed={selectedWeekday === i + 1} aria-label={`${WEEKDAYS[i]} ${minutesLabel(values[i])}`} onClick={() => onSelectWeekday(i + 1)}>
              <span className={styles.weekBarTrack} style={{ height: BAR_MAX_HEIGHT }}>
                {values[i] > 0 ? <em>{compactMinutes(values[i])}</em> : null}
                <span className={styles.bar} style={{ height: values[i] > 0 ? Math.max(6, (values[i] / ticks[0]) * BAR_MAX_HEIGHT) : 0 }} />
              </span>
              <span className={styles.weekBarLabel}>{WEEKDAYS[i]}</span>
            </button>
          ))}
        </div>
      </div>
      <SelectedDayFocusDistribution sessions={sessions} day={days[selectedWeekday - 1] ?? days[0]} />
    </div>
  );
}

const monthCells = (first: Date) => {
  const blanks = (first.getDay() + 6) % 7;
  const length = new Date(first.getFullYear(), first.getMonth() + 1, 0).getDate();
  return [...Array<null>(blanks).fill(null), ...Array.from({ length }, (_, i) => new Date(first.getFullYear(), first.getMonth(), i + 1).getTime())];
};

export function MonthlyStatsCard({ sessions, monthStart, now }: { sessions: readonly CountedSession[]; monthStart: number; now: number }) {
  const byDay = useMemo(() => minutesByDay(sessions), [sessions]);
  const first = new Date(monthStart);
  const inMonth = dayStart(now) >= monthStart && new Date(now).getMonth() === first.getMonth() && new Date(now).getFullYear() === first.getFullYear();
  const initial = inMonth ? dayStart(now) : monthStart;
  // The selection starts again whenever another month is shown.
  const [selected, setSelected] = useState({ month: monthStart, day: initial });
  const day = selected.month === monthStart ? selected.day : initial;
  const cells = monthCells(first);
  const total = cells.reduce<number>((n, d) => n + (d === null ? 0 : byDay.get(dateKey(d)) ?? 0), 0);
  return (
    <div className={styles.calendarBody}>
      <div className={styles.calendarMain}>
        <div className={styles.calendarTitle}>
          <strong>{`${first.getFullYear()}年${first.getMonth() + 1}月`}</strong>
          <span>{compactMinutes(total)}</span>
        </div>
        <div className={styles.focusMonth}>
          {WEEKDAYS.map((w) => (
            <span key={w} className={styles.monthHead}>
              {w}
            </span>
          ))}
          {cells.map((d, i) => {
            if (d === null) return <span key={`b${i}`} />;
            const m = byDay.get(dateKey(d)) ?? 0;
            return (
              <button key={d} type="button" className={styles.focusDay} data-level={m > 0 ? focusLevel(m) : undefined} aria-pressed={d === day} aria-label={`${dateKey(d)} ${minutesLabel(m)}`} onClick={() => setSelected({ month: monthStart, day: d })}>
                <span>{new Date(d).getDate()}</span>
                <em>{m > 0 ? minuteTickLabel(m) : ''}</em>
              </button>
            );
          })}
        </div>
      </div>
      <SelectedDayFocusDistribution sessions={sessions} day={day} />
    </div>
  );
}

export function YearlyStatsCard({ sessions, year }: { sessions: readonly CountedSession[]; year: number }) {
  const byDay = useMemo(() => minutesByDay(sessions), [sessions]);
  const first = new Date(year, 0, 1);
  const blanks = (first.getDay() + 6) % 7;
  const days: (number | null)[] = [...Array<null>(blanks).fill(null)];
  for (let d = first.getTime(); new Date(d).getFullYear() === year; d = addDays(d, 1)) days.push(d);
  while (days.length % 7) days.push(null);
  const months: { column: number; label: string }[] = [];
  days.forEach((d, i) => {
    if (d !== null && new Date(d).getDate() === 1) months.push({ column: Math.floor(i / 7), label: `${new Date(d).getMonth() + 1}月` });
  });
  return (
    <div className={styles.calendarMain}>
      <div className={styles.calendarTitle}>
        <strong>{`${year}年`}</strong>
      </div>
      <div className={styles.heatScroll}>
        <div className={styles.rollingGrid} role="img" aria-label={`${year}年专注日历`}>
          {months.map((m) => (
            <span key={m.label} className={styles.heatMonth} style={{ gridColumn: m.column + 2, gridRow: 1 }}>
              {m.label}
            </span>
          ))}
          {WEEKDAYS.map((w, i) => (
            <span key={w} className={styles.heatWeekday} style={{ gridColumn: 1, gridRow: i + 2 }}>
              {w}
            </span>
          ))}
          {days.map((d, i) => {
            const style = { gridColumn: Math.floor(i / 7) + 2, gridRow: (i % 7) + 2 };
            if (d === null) return <span key={i} className={styles.heatCell} data-blank="true" style={style} />;
            const m = byDay.get(dateKey(d)) ?? 0;
            return (
              <span key={i} className={styles.heatCell} data-level={m > 0 ? focusLevel(m) : undefined} style={style} title={`${dateKey(d)} · ${minutesLabel(m)}`}>
                {new Date(d).getDate() === 1 ? '1' : ''}
              </span>
            );
          })}
        </div>
      </div>
      <div className={styles.heatLegend}>
        较少
        {[1, 2, 3, 4].map((level) => (
          <span key={level} className={styles.heatCell} data-level={level} />
        ))}
        较多
      </div>
    </div>
  );
}
