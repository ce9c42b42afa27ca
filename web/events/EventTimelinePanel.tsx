// The timeline tab: records and focus sessions of the event on one axis, newest first, grouped
// by day with the intervals between nodes; and its display settings.
import { useContext, useLayoutEffect, useMemo, useRef, useState, type MouseEvent, type ReactNode } from 'react';
import { useVirtualizer } from '@tanstack/react-virtual';
import { Button } from 'antd';
import { Settings2 } from 'lucide-react';
import { EventIcon, SliderTabSwitch } from '../ui';
import { entryTimeLabel, formatInterval, groupTimeline, type MixedTimelineEntry, type TimelineGroup } from './event_timeline';
import { PaneScrollContext } from './PaneFrame';
import { PopupLayer } from './PopupLayer';
import { RecordImages } from './RecordImages';
import { TimelineRecordCard, type CardAttribute } from './RecordCards';
import styles from './EventDetail.module.css';

type Row = Record<string, unknown>;

const INTERVAL_HINT = '距上一节点的间隔时间';

export function entryAttributes(entry: MixedTimelineEntry): CardAttribute[] {
  return entry.attributes.map((a) => ({
    label: a.label,
    value: a.images ? <RecordImages ownerId={a.images.ownerId} value={a.images.value} compact /> : a.value,
  }));
}

export interface EventTimelinePanelProps {
  entries: readonly MixedTimelineEntry[];
  icon: string;
  now: number;
  onOpenEntry(entry: MixedTimelineEntry): void;
  onRecordMenu(record: Row, x: number, y: number): void;
  onOpenSettings(): void;
}

/** One row of the drawn timeline: a day's header, or an entry with the interval above it. */
type TimelineRow =
  | { key: string; kind: 'day'; group: TimelineGroup }
  | { key: string; kind: 'entry'; entry: MixedTimelineEntry; gap: number | null };

export function timelineRows(groups: readonly TimelineGroup[]): TimelineRow[] {
  const rows: TimelineRow[] = [];
  for (const group of groups) {
    rows.push({ key: `day-${group.dayKey}-${group.entries[0].id}`, kind: 'day', group });
    group.entries.forEach((entry, i) => rows.push({ key: entry.id, kind: 'entry', entry, gap: i > 0 ? group.gaps[i - 1] : null }));
  }
  return rows;
}

/** From this many rows on, only the rows in view (and a few around them) are drawn. */
export const TIMELINE_WINDOW_FROM = 80;
const ROW_ESTIMATE = { day: 40, entry: 132 };

export function EventTimelinePanel({ entries, icon, now, onOpenEntry, onRecordMenu, onOpenSettings }: EventTimelinePanelProps) {
  const rows = useMemo(() => timelineRows(groupTimeline(entries, now)), [entries, now]);
  const settings = (
    <div className={styles.panelBar}>
      <button type="button" className="icon-button" title="时间线显示设置" aria-label="时间线显示设置" onClick={onOpenSettings}>
        <Settings2 size={16} strokeWidth={2} />
      </button>
    </div>
  );
  if (entries.length === 0) {
    return (
      <div className={styles.panel}>
        {settings}
        <div className={styles.empty}>
          <strong>暂无记录</strong>
          <span>完成专注或记录事件后，这里将显示时间轴</span>
        </div>
      </div>
    );
  }
  const drawRow = (row: TimelineRow) => {
    if (row.kind === 'day') {
      return (
        <div className={styles.groupHeader}>
          <span className={styles.groupDate}>
            {row.group.dateLabel} {row.group.weekday}
          </span>
          <span className={styles.interval} title={INTERVAL_HINT}>
            {formatInterval(row.group.gap)}
          </span>
        </div>
      );
    }
    const { entry } = row;
    const record = entry.eventRecord;
    return (
      <div className={styles.entry}>
        {row.gap !== null ? (
          <span className={styles.interval} title={INTERVAL_HINT}>
            {formatInterval(row.gap)}
          </span>
        ) : null}
        <div className={styles.entryRow} data-entry-kind={entry.kind}>
          <span className={styles.axisNode}>
            <EventIcon icon={icon} />
          </span>
          <TimelineRecordCard
            raised
            axis
            durationIcon
            title={entry.title}
            typeLabel={entry.kind === 'focus' ? '专注' : '事件'}
            timeLabel={entryTimeLabel(entry)}
            durationLabel={entry.durationLabel}
            mood={entry.mood || undefined}
            attributes={entryAttributes(entry)}
            extraLines={entry.note ? [`专注感悟: ${entry.note}`] : []}
            onClick={() => onOpenEntry(entry)}
            onContextMenu={
              record
                ? (e: MouseEvent) => {
                    e.preventDefault();
                    onRecordMenu(record, e.clientX, e.clientY);
                  }
                : undefined
            }
          />
        </div>
      </div>
    );
  };
  return (
    <div className={styles.panel}>
      {settings}
      <TimelineList rows={rows} drawRow={drawRow} />
      <p className={styles.loadedAll}>已加载全部记录</p>
    </div>
  );
}

/** The axis with its rows: whole for a short timeline, windowed in the pane's scroll for a long one. */
function TimelineList({ rows, drawRow }: { rows: TimelineRow[]; drawRow(row: TimelineRow): ReactNode }) {
  const scroller = useContext(PaneScrollContext);
  const list = useRef<HTMLLIElement>(null);
  const windowed = rows.length >= TIMELINE_WINDOW_FROM;
  const [margin, setMargin] = useState(0);
  useLayoutEffect(() => {
    if (!windowed || !scroller || !list.current) return;
    // Where the rows begin inside the pane's scrolling body.
    setMargin(list.current.getBoundingClientRect().top - scroller.getBoundingClientRect().top + scroller.scrollTop);
  }, [windowed, scroller]);
  const virtualizer = useVirtualizer({
    count: windowed ? rows.length : 0,
    getScrollElement: () => scroller,
    estimateSize: (i) => ROW_ESTIMATE[rows[i]?.kind ?? 'entry'],
    getItemKey: (i) => rows[i]?.key ?? i,
    overscan: 6,
    scrollMargin: margin,
    initialRect: { width: 400, height: 800 },
  });
  const now = (
    <li className={styles.nowNode}>
      <span className={styles.nowDot} />
      此刻
    </li>
  );
  if (!windowed) {
    return (
      <ol className={styles.timeline} aria-label="时间线" data-windowed="false">
        {now}
        {rows.map((row) => (
          <li key={row.key} className={styles.timelineRow}>
            {drawRow(row)}
          </li>
        ))}
      </ol>
    );
  }
  return (
    <ol className={styles.timeline} aria-label="时间线" data-windowed="true">
      {now}
      <li className={styles.windowedRows} ref={list} style={{ height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((item) => (
          <div
            key={item.key}
            ref={virtualizer.measureElement}
            data-index={item.index}
            className={styles.timelineRow}
            style={{ transform: `translateY(${item.start - margin}px)` }}
          >
            {drawRow(rows[item.index])}
          </div>
        ))}
      </li>
    </ol>
  );
}

export interface TimelineDisplaySettingsDialogProps {
  detailed: boolean;
  propertyId: string | null;
  properties: readonly Row[];
  onConfirm(detailed: boolean, propertyId: string | null): void;
  onClose(): void;
}

export function TimelineDisplaySettingsDialog({ detailed, propertyId, properties, onConfirm, onClose }: TimelineDisplaySettingsDialogProps) {
  const [mode, setMode] = useState<'compact' | 'detailed'>(detailed ? 'detailed' : 'compact');
  const [chosen, setChosen] = useState<string | null>(propertyId);
  const first = useRef<HTMLButtonElement>(null);
  const choices: { id: string | null; name: string }[] = [{ id: null, name: '不展示指定属性' }, ...properties.map((p) => ({ id: String(p.id), name: String(p.name ?? '') }))];
  return (
    <PopupLayer label="时间线显示设置" elevated onClose={onClose} initialFocus={first}>
      <header className={styles.dialogHeader}>
        <h3 className={styles.dialogTitle}>时间线显示设置</h3>
        <Button autoInsertSpace={false} ref={first} type="primary" size="small" onClick={() => onConfirm(mode === 'detailed', mode === 'detailed' ? null : chosen)}>
          确认
        </Button>
      </header>
      <section className={styles.dialogSection}>
        <h4 className={styles.dialogLabel}>显示模式</h4>
        <SliderTabSwitch
          ariaLabel="显示模式"
          widthMode="fill"
          options={[
            { value: 'compact', label: '简洁' },
            { value: 'detailed', label: '详细' },
          ]}
          value={mode}
          onChange={setMode}
        />
        <p className={styles.hint}>{mode === 'compact' ? '仅展示必要内容和指定属性' : '展示记录中的全部属性'}</p>
      </section>
      {mode === 'compact' ? (
        <section className={styles.dialogSection}>
          <h4 className={styles.dialogLabel}>展示属性</h4>
          <div role="radiogroup" aria-label="展示属性" className={styles.choiceList}>
            {choices.map((c) => (
              <button
                key={c.id ?? ''}
                type="button"
                role="radio"
                aria-checked={chosen === c.id}
                className={styles.choiceItem}
                onClick={() => setChosen(c.id)}
              >
                {c.name}
              </button>
            ))}
          </div>
        </section>
      ) : null}
    </PopupLayer>
  );
}
