// The statistics tab: summary tiles, the goal card, the yearly heatmap, and the chosen period's
// record counts, time-of-day strips and one chart per property.
import { useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { ChevronLeft, ChevronRight } from 'lucide-react';
import { dateKey, timestamp } from '../core/time';
import { SliderTabSwitch, StatsCard, SummaryMetric, SvgBarChart, TimePeriodHeatmap, bucketRecords, periodBucketLabels, type ChartDimension } from '../ui';
import { computeEventRecordStats, inRange, recordStatTiles, statsRange, yearHeatmap } from './event_stats';
import { MONDAY_FIRST_WEEKDAYS } from './event_timeline';
import { normalizePropertyType } from './dynamic_property';
import { SectionTitle } from './PaneFrame';
import {
  ChoicePropertyPieChart, DynamicImagePropertyStatsCard, NumberPropertyChart, RatingPropertyChart, SwitchPropertyPieChart,
} from './PropertyCharts';
import styles from './EventDetail.module.css';

type Row = Record<string, unknown>;
/** Width of one week column of the heatmap: a 10 px cell and a 2 px gap. */
const HEAT_COLUMN = 12;

function Pager({ label, previous, next, onPrevious, onNext }: { label: ReactNode; previous: string; next: string; onPrevious(): void; onNext(): void }) {
  return (
    <div className={styles.pager}>
      <button type="button" className="icon-button" aria-label={previous} title={previous} onClick={onPrevious}>
        <ChevronLeft size={16} strokeWidth={2} />
      </button>
      <strong className={styles.pagerTitle}>{label}</strong>
      <button type="button" className="icon-button" aria-label={next} title={next} onClick={onNext}>
        <ChevronRight size={16} strokeWidth={2} />
      </button>
    </div>
  );
}

export function YearRecordHeatmap({ records, now }: { records: readonly Row[]; now: number }) {
  const [year, setYear] = useState(() => new Date(now).getFullYear());
  const map = useMemo(() => yearHeatmap(year, records), [year, records]);
  const scroller = useRef<HTMLDivElement>(null);
  const todayKey = dateKey(now);
  // The current year opens at today's week, another year at its start.
  useLayoutEffect(() => {
    const box = scroller.current;
    if (!box) return;
    const column = map.weeks.findIndex((week) => week.some((cell) => cell?.key === todayKey));
    box.scrollLeft = column < 0 ? 0 : Math.max(0, column * HEAT_COLUMN - box.clientWidth / 2);
  }, [map, todayKey]);
  return (
    <StatsCard className={styles.statsCard}>
      <div className={styles.cardHeader}>
        <SectionTitle>记录次数热力图</SectionTitle>
        <Pager label={year} previous="上一年" next="下一年" onPrevious={() => setYear(year - 1)} onNext={() => setYear(year + 1)} />
      </div>
      <div className={styles.heatmapScroll} ref={scroller}>
        <div className={styles.heatmap} style={{ gridTemplateColumns: `repeat(${map.weeks.length}, 10px)` }}>
          {map.monthColumns.map((column, i) => (
            <span key={`m${i}`} className={styles.heatmapMonth} style={{ gridColumn: column + 1 }}>
              {i + 1}月
            </span>
          ))}
          {map.weeks.map((week, w) =>
            week.map((cell, d) => (
              <span
                key={`${w}-${d}`}
                className={styles.heatCell}
                style={{ gridColumn: w + 1, gridRow: d + 2 }}
                data-level={cell?.level ?? undefined}
                data-blank={cell ? undefined : 'true'}
                title={cell ? `${cell.key} · ${cell.count} 次` : undefined}
              />
            )),
          )}
        </div>
      </div>
      <div className={styles.heatLegend}>
        少
        {[1, 2, 3, 4].map((level) => (
          <span key={level} className={styles.heatCell} data-level={level} />
        ))}
        多
      </div>
    </StatsCard>
  );
}

const countLabels = (dimension: ChartDimension, start: number) =>
  dimension === 'week' ? MONDAY_FIRST_WEEKDAYS : periodBucketLabels(dimension, start);

export function PropertyChart({ property, records, dimension, rangeStart, accent, now }: { property: Row; records: readonly Row[]; dimension: ChartDimension; rangeStart: number; accent: string; now: number }) {
  switch (normalizePropertyType(property.type)) {
    case 'NUMBER':
      return <NumberPropertyChart property={property} records={records} dimension={dimension} rangeStart={rangeStart} accentColor={accent} />;
    case 'RATING':
      return <RatingPropertyChart property={property} records={records} dimension={dimension} rangeStart={rangeStart} accentColor={accent} />;
    case 'SINGLE_CHOICE':
    case 'MULTIPLE_CHOICE':
      return <ChoicePropertyPieChart property={property} records={records} />;
    case 'SWITCH':
      return <SwitchPropertyPieChart property={property} records={records} />;
    case 'IMAGE':
      return <DynamicImagePropertyStatsCard property={property} records={records} date={rangeStart} today={now} />;
    default:
      return null;
  }
}

const CHARTED = new Set(['NUMBER', 'RATING', 'SINGLE_CHOICE', 'MULTIPLE_CHOICE', 'SWITCH', 'IMAGE']);

export interface EventStatsPanelProps {
  records: readonly Row[];
  properties: readonly Row[];
  accent: string;
  now: number;
  goalCard?: ReactNode;
}

export function EventStatsPanel({ records, properties, accent, now, goalCard }: EventStatsPanelProps) {
  const [dimension, setDimension] = useState<ChartDimension>('month');
  const [offset, setOffset] = useState(0);
  const stats = useMemo(() => computeEventRecordStats(records, now), [records, now]);
  const range = useMemo(() => statsRange(dimension, offset, now), [dimension, offset, now]);
  const periodRecords = useMemo(() => records.filter((r) => inRange(range, timestamp(r.start_timestamp))), [records, range]);
  const counts = useMemo(() => bucketRecords(periodRecords, dimension, range.start).map((b) => b.length), [periodRecords, dimension, range.start]);
  const labels = countLabels(dimension, range.start);
  const charted = properties.filter((p) => CHARTED.has(normalizePropertyType(p.type)));
  return (
    <div className={styles.panel}>
      <div className={styles.tiles}>
        {recordStatTiles(stats).map((tile) => (
          <SummaryMetric key={tile.label} label={tile.label} value={tile.value} />
        ))}
      </div>
      {goalCard}
      <YearRecordHeatmap records={records} now={now} />
      <div className={styles.periodBar}>
        <SliderTabSwitch
          size="small"
          ariaLabel="统计日期范围"
          options={[
            { value: 'week', label: '周' },
            { value: 'month', label: '月' },
            { value: 'year', label: '年' },
          ]}
          value={dimension}
          onChange={(d) => {
            setDimension(d);
            setOffset(0);
          }}
        />
        <Pager label={range.label} previous="上一周期" next="下一周期" onPrevious={() => setOffset(offset - 1)} onNext={() => setOffset(offset + 1)} />
      </div>
      <StatsCard className={styles.statsCard}>
        <div className={styles.cardHeader}>
          <SectionTitle>记录次数</SectionTitle>
          <span className={styles.cardFigure}>{periodRecords.length} 次</span>
        </div>
        <SvgBarChart items={counts.map((value, i) => ({ label: labels[i], value }))} accentColor={accent} valueFormatter={(v) => String(Math.round(v))} />
      </StatsCard>
      <StatsCard className={styles.statsCard}>
        <SectionTitle>记录时段分布</SectionTitle>
        <TimePeriodHeatmap records={periodRecords} dimension={dimension} rangeStart={range.start} accentColor={accent} />
      </StatsCard>
      {charted.length ? (
        charted.map((property) => (
          <PropertyChart key={String(property.id)} property={property} records={periodRecords} dimension={dimension} rangeStart={range.start} accent={accent} now={now} />
        ))
      ) : (
        <div className={styles.empty}>
          <strong>暂无动态属性统计</strong>
          <span>可在事件编辑中添加属性</span>
        </div>
      )}
    </div>
  );
}
