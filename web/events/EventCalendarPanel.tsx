// The calendar tab: a month of the event's records and sessions, and the entries of one day on
// a time axis.
import { useMemo, useState, type MouseEvent } from 'react';
import { ChevronLeft, ChevronRight } from 'lucide-react';
import { propertyValues } from '../core/model_properties';
import { dateKey } from '../core/time';
import { calendarDotStrength } from './event_stats';
import { entryTimeLabel, MONDAY_FIRST_WEEKDAYS, type MixedTimelineEntry } from './event_timeline';
import { mondayFirstMonthCells } from './property_charts';
import { formatPropertyDisplay, ratingStars } from './property_display';
import { normalizePropertyType } from './dynamic_property';
import { RecordImages } from './RecordImages';
import { ListRecordCard, type CardAttribute } from './RecordCards';
import styles from './EventDetail.module.css';

type Row = Record<string, unknown>;

export interface MonthCalendarProps {
  month: number;
  selectedKey: string;
  todayKey: string;
  counts: ReadonlyMap<string, number>;
  onSelect(dayKey: string): void;
}

export function MonthCalendar({ month, selectedKey, todayKey, counts, onSelect }: MonthCalendarProps) {
  const d = new Date(month);
  return (
    <div className={styles.monthGrid} role="grid" aria-label={`${d.getFullYear()}年${d.getMonth() + 1}月`}>
      {MONDAY_FIRST_WEEKDAYS.map((w) => (
        <span key={w} className={styles.weekdayHead}>
          {w}
        </span>
      ))}
      {mondayFirstMonthCells(month).map((day, i) => {
        if (day === null) return <span key={`b${i}`} />;
        const key = dateKey(new Date(d.getFullYear(), d.getMonth(), day));
        const n = counts.get(key) ?? 0;
        return (
          <button
            key={key}
            type="button"
            className={styles.dayButton}
            aria-pressed={key === selectedKey}
            data-today={key === todayKey ? 'true' : undefined}
            data-day={key}
            onClick={() => onSelect(key)}
          >
            {day}
            {n > 0 ? <span className={styles.dayDot} data-count={n} style={{ opacity: calendarDotStrength(n) }} /> : null}
          </button>
        );
      })}
    </div>
  );
}

/** "25分钟" below an hour, else "1小时" with the remaining minutes. */
export function calendarMinutes(seconds: unknown): string {
  const m = Math.round((Number(seconds) || 0) / 60);
  if (m < 60) return `${m}分钟`;
  return `${Math.floor(m / 60)}小时${m % 60 ? `${m % 60}分钟` : ''}`;
}

/** The rows under a day-axis card: every property with a value, whatever the timeline mode. */
export function dayAxisAttributes(entry: MixedTimelineEntry, properties: readonly Row[]): CardAttribute[] {
  if (entry.session) {
    const rows: CardAttribute[] = [{ label: '专注时长', value: [calendarMinutes(entry.session.duration), entry.mood].filter(Boolean).join(' ') }];
    if (entry.note) rows.push({ label: '专注感悟', value: entry.note });
    return rows;
  }
  const record = entry.eventRecord ?? {};
  const values = propertyValues(record);
  const rows: CardAttribute[] = [];
  for (const property of properties) {
    const raw = values[String(property.id ?? '')];
    if (raw === undefined || raw === null || String(raw).trim() === '') continue;
    const label = String(property.name ?? '');
    const type = normalizePropertyType(property.type);
    if (type === 'IMAGE') rows.push({ label, value: <RecordImages ownerId={String(record.id ?? '')} value={raw} compact /> });
    else if (type === 'RATING') {
      const n = ratingStars(raw);
      if (n > 0) rows.push({ label, value: '★'.repeat(n) });
    } else rows.push({ label, value: formatPropertyDisplay(property, raw) });
  }
  return rows;
}

export interface DayAxisTimelineProps {
  entries: readonly MixedTimelineEntry[];
  properties: readonly Row[];
  onOpenEntry(entry: MixedTimelineEntry): void;
  onRecordMenu(record: Row, x: number, y: number): void;
}

export function DayAxisTimeline({ entries, properties, onOpenEntry, onRecordMenu }: DayAxisTimelineProps) {
  return (
    <ol className={styles.dayAxis} aria-label="当日记录">
      {entries.map((entry) => (
        <li key={entry.id} className={styles.dayAxisRow}>
          <span className={styles.dayAxisTime}>{entryTimeLabel(entry, '-')}</span>
          <ListRecordCard
            icon={entry.icon}
            title={entry.title}
            typeLabel={entry.kind === 'focus' ? '专注' : '事件'}
            attributes={dayAxisAttributes(entry, properties)}
            onClick={() => onOpenEntry(entry)}
            onContextMenu={
              entry.eventRecord
                ? (e: MouseEvent) => {
                    e.preventDefault();
                    onRecordMenu(entry.eventRecord!, e.clientX, e.clientY);
                  }
                : undefined
            }
          />
        </li>
      ))}
    </ol>
  );
}

const SUNDAY_FIRST = '日一二三四五六';

export interface EventCalendarPanelProps {
  entries: readonly MixedTimelineEntry[];
  properties: readonly Row[];
  hasRecords: boolean;
  now: number;
  onOpenEntry(entry: MixedTimelineEntry): void;
  onRecordMenu(record: Row, x: number, y: number): void;
}

export function EventCalendarPanel({ entries, properties, hasRecords, now, onOpenEntry, onRecordMenu }: EventCalendarPanelProps) {
  const today = new Date(now);
  const [month, setMonth] = useState(() => new Date(today.getFullYear(), today.getMonth(), 1).getTime());
  const [selected, setSelected] = useState(() => dateKey(now));
  const counts = useMemo(() => {
    const map = new Map<string, number>();
    for (const e of entries) map.set(dateKey(e.at), (map.get(dateKey(e.at)) ?? 0) + 1);
    return map;
  }, [entries]);
  const dayEntries = entries.filter((e) => dateKey(e.at) === selected);
  const shift = (by: number) => {
    const d = new Date(month);
    setMonth(new Date(d.getFullYear(), d.getMonth() + by, 1).getTime());
  };
  const m = new Date(month);
  const [y, mo, da] = selected.split('-').map(Number);
  return (
    <div className={styles.panel}>
      <div className={styles.pager}>
        <button type="button" className="icon-button" aria-label="上个月" title="上个月" onClick={() => shift(-1)}>
          <ChevronLeft size={16} strokeWidth={2} />
        </button>
        <strong className={styles.pagerTitle}>
          {m.getFullYear()}年{m.getMonth() + 1}月
        </strong>
        <button type="button" className="icon-button" aria-label="下个月" title="下个月" onClick={() => shift(1)}>
          <ChevronRight size={16} strokeWidth={2} />
        </button>
      </div>
      <MonthCalendar month={month} selectedKey={selected} todayKey={dateKey(now)} counts={counts} onSelect={setSelected} />
      <div className={styles.dayTitle}>
        <strong>{selected}</strong>
        <span>星期{SUNDAY_FIRST[new Date(y, mo - 1, da).getDay()]}</span>
      </div>
      {dayEntries.length ? (
        <DayAxisTimeline entries={dayEntries} properties={properties} onOpenEntry={onOpenEntry} onRecordMenu={onRecordMenu} />
      ) : (
        <div className={styles.empty}>
          <strong>暂无记录</strong>
          <span>所选日期还没有事件或专注记录</span>
        </div>
      )}
      {hasRecords ? null : <p className={styles.note}>记录后，日期会自动在日历中标记</p>}
    </div>
  );
}
