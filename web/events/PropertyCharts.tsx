// One statistics card per dynamic property of an event, over the records of a period: number and
// rating charts per bucket, choice and switch pies, and the image month of an image property.
import { useMemo, useState } from 'react';
import { Check } from 'lucide-react';
import {
  AGG_LABELS, AGG_LIST, AttachmentImage, CardContextMenu, DEFAULT_ACCENT, DonutChart, DonutLegend, ImagePreview, SliderTabSwitch,
  StatsCard, SummaryMetric, SvgBarChart, SvgLineChart, periodBucketLabels, type Aggregation, type ChartDimension,
} from '../ui';
import { dateKey } from '../core/time';
import { propertyTypeName } from './dynamic_property';
import { recordImageReference } from './event_model';
import {
  aggregatedSeries, choicePieData, mondayFirstMonthCells, monthImages, numberSummary, propertyValueBuckets, ratingValue, seriesMean,
  switchPieData, unitCaption, type PieData,
} from './property_charts';
import styles from './PropertyCharts.module.css';

type Row = Record<string, unknown>;

export interface PeriodChartProps {
  property: Row;
  records: readonly Row[];
  dimension: ChartDimension;
  rangeStart: number;
  accentColor?: string;
}

const nameOf = (property: Row) => String(property.name ?? '');
const oneDecimal = (v: number) => v.toFixed(1);

function CardTitle({ property, children }: { property: Row; children?: React.ReactNode }) {
  const caption = unitCaption(property.unit);
  return (
    <div className={styles.header}>
      <h4 className={styles.title}>
        {nameOf(property)}
        {caption ? <span className={styles.unit}>({caption})</span> : null}
      </h4>
      {children}
    </div>
  );
}

function AggregationMenu({ value, onChange }: { value: Aggregation; onChange(value: Aggregation): void }) {
  const [at, setAt] = useState<{ x: number; y: number } | null>(null);
  return (
    <div className={styles.aggregation}>
      <span>多条记录取值</span>
      <button
        type="button"
        className={styles.aggregationButton}
        aria-haspopup="menu"
        aria-expanded={at !== null}
        onClick={(e) => {
          const r = e.currentTarget.getBoundingClientRect();
          setAt(at ? null : { x: r.left, y: r.bottom + 4 });
        }}
      >
        {AGG_LABELS[value]} ▾
      </button>
      {at ? (
        <CardContextMenu
          x={at.x}
          y={at.y}
          onClose={() => setAt(null)}
          items={AGG_LIST.map((a) => ({
            label: AGG_LABELS[a],
            icon: a === value ? <Check size={14} strokeWidth={2} aria-hidden="true" /> : <span className={styles.menuSpacer} />,
            onClick: () => onChange(a),
          }))}
        />
      ) : null}
    </div>
  );
}

export function NumberPropertyChart({ property, records, dimension, rangeStart, accentColor = DEFAULT_ACCENT }: PeriodChartProps) {
  const [kind, setKind] = useState<'line' | 'bar'>('line');
  const [aggregation, setAggregation] = useState<Aggregation>('latest');
  const buckets = useMemo(() => propertyValueBuckets(property, records, dimension, rangeStart), [property, records, dimension, rangeStart]);
  const { series, summary, mean } = useMemo(() => {
    const s = aggregatedSeries(buckets, aggregation);
    return { series: s, summary: numberSummary(buckets.flat().map((v) => v.value)), mean: seriesMean(s) };
  }, [buckets, aggregation]);
  const labels = periodBucketLabels(dimension, rangeStart);
  return (
    <StatsCard className={styles.card}>
      <CardTitle property={property}>
        <SliderTabSwitch
          size="small"
          ariaLabel="图表类型"
          options={[
            { value: 'line', label: '折线图' },
            { value: 'bar', label: '柱状图' },
          ]}
          value={kind}
          onChange={setKind}
        />
      </CardTitle>
      <AggregationMenu value={aggregation} onChange={setAggregation} />
      {summary ? (
        <div className={styles.metrics}>
          <SummaryMetric label="最小值" value={summary.min.toFixed(2)} />
          <SummaryMetric label="最大值" value={summary.max.toFixed(2)} />
          <SummaryMetric label="平均值" value={summary.avg.toFixed(2)} />
          <SummaryMetric label="累计值" value={summary.sum.toFixed(2)} />
        </div>
      ) : null}
      {kind === 'line' ? (
        <SvgLineChart
          items={series.map((value, i) => ({ label: labels[i], value }))}
          accentColor={accentColor}
          valueFormatter={oneDecimal}
          referenceLine={mean === null ? undefined : { value: mean, label: `平均 ${mean.toFixed(1)}` }}
        />
      ) : (
        <SvgBarChart items={series.map((value, i) => ({ label: labels[i], value: value ?? 0 }))} accentColor={accentColor} valueFormatter={oneDecimal} />
      )}
    </StatsCard>
  );
}

export function RatingPropertyChart({ property, records, dimension, rangeStart, accentColor = DEFAULT_ACCENT }: PeriodChartProps) {
  const buckets = useMemo(() => propertyValueBuckets(property, records, dimension, rangeStart, ratingValue), [property, records, dimension, rangeStart]);
  const labels = periodBucketLabels(dimension, rangeStart);
  const all = buckets.flat();
  const sums = buckets.map((b) => b.reduce((a, v) => a + v.value, 0));
  return (
    <StatsCard className={styles.card}>
      <CardTitle property={property} />
      {all.length ? (
        <div className={styles.metrics}>
          <SummaryMetric label="平均分" value={(all.reduce((a, v) => a + v.value, 0) / all.length).toFixed(1)} />
          <SummaryMetric label="记录次数" value={all.length} />
        </div>
      ) : null}
      <SvgBarChart items={sums.map((value, i) => ({ label: labels[i], value }))} accentColor={accentColor} valueFormatter={(v) => String(Math.round(v))} />
    </StatsCard>
  );
}

function PieCard({ property, data }: { property: Row; data: PieData }) {
  return (
    <StatsCard className={styles.card}>
      <CardTitle property={property}>
        <span className={styles.total}>总计 {data.total} 次</span>
      </CardTitle>
      <div className={styles.pie}>
        <DonutChart items={data.items} size={180} centerPrimary={`${data.total} 次`} centerSecondary="总计" />
        {data.items.length ? <DonutLegend items={data.items} total={data.total} /> : null}
      </div>
    </StatsCard>
  );
}

export function ChoicePropertyPieChart({ property, records }: { property: Row; records: readonly Row[] }) {
  const data = useMemo(() => choicePieData(property, records), [property, records]);
  return <PieCard property={property} data={data} />;
}

export function SwitchPropertyPieChart({ property, records }: { property: Row; records: readonly Row[] }) {
  const data = useMemo(() => switchPieData(property, records), [property, records]);
  return <PieCard property={property} data={data} />;
}

const WEEKDAYS = ['一', '二', '三', '四', '五', '六', '日'];

export function DynamicImagePropertyStatsCard({ property, records, date, today = Date.now() }: { property: Row; records: readonly Row[]; date: number; today?: number }) {
  const [preview, setPreview] = useState<string | null>(null);
  const images = useMemo(() => monthImages(property, records, date), [property, records, date]);
  const cells = mondayFirstMonthCells(date);
  const month = new Date(date);
  const y = month.getFullYear();
  const m = month.getMonth() + 1;
  const todayKey = dateKey(today);
  return (
    <StatsCard className={styles.card}>
      <div className={styles.header}>
        <h4 className={styles.title}>
          {nameOf(property)}
          <span className={styles.typeChip}>{propertyTypeName(property.type)}</span>
        </h4>
        <span className={styles.total}>
          {y}年{m}月 · {images.size} 天有图片
        </span>
      </div>
      <div className={styles.imageGrid} role="grid" aria-label={`${y}年${m}月${nameOf(property)}`}>
        {WEEKDAYS.map((w) => (
          <span key={w} className={styles.weekday}>
            {w}
          </span>
        ))}
        {cells.map((day, i) => {
          if (day === null) return <span key={`b${i}`} />;
          const image = images.get(day);
          const isToday = dateKey(new Date(y, m - 1, day)) === todayKey;
          const reference = image ? recordImageReference('EVENT_RECORD', image.recordId, image.reference) : null;
          return (
            <div key={day} className={styles.imageDay} data-today={isToday ? 'true' : undefined} data-has-image={image ? 'true' : undefined}>
              <span className={styles.dayNumber}>{day}</span>
              {reference ? (
                <AttachmentImage
                  {...('src' in reference ? { src: reference.src } : { id: reference.id })}
                  alt={`${m}月${day}日的${nameOf(property)}`}
                  className={styles.thumb}
                  onClick={setPreview}
                />
              ) : null}
            </div>
          );
        })}
      </div>
      {preview ? <ImagePreview url={preview} onClose={() => setPreview(null)} /> : null}
    </StatsCard>
  );
}
