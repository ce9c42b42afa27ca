// The timeline tab: records and focus sessions of the event on one axis, newest first, grouped
// by day with the intervals between nodes; and its display settings.
import { useEffect, useMemo, useRef, useState, type MouseEvent } from 'react';
import { Button } from 'antd';
import { Settings2 } from 'lucide-react';
import { EventIcon, SliderTabSwitch } from '../ui';
import { entryTimeLabel, formatInterval, groupTimeline, type MixedTimelineEntry } from './event_timeline';
import { PopupLayer } from './PopupLayer';
import { RecordImages } from './RecordImages';
import { TimelineRecordCard, type CardAttribute } from './RecordCards';
import styles from './EventDetail.module.css';

type Row = Record<string, unknown>;

const INTERVAL_HINT = '距上一节点的间隔时间';
/** Entries drawn at first and added each time the end of the list comes into view. */
export const TIMELINE_PAGE = 60;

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

export function EventTimelinePanel({ entries, icon, now, onOpenEntry, onRecordMenu, onOpenSettings }: EventTimelinePanelProps) {
  const [shown, setShown] = useState(TIMELINE_PAGE);
  const end = useRef<HTMLDivElement>(null);
  const all = shown >= entries.length;
  const groups = useMemo(() => groupTimeline(entries.slice(0, shown), now), [entries, shown, now]);

  useEffect(() => {
    const el = end.current;
    if (all || !el || typeof IntersectionObserver === 'undefined') return;
    const observer = new IntersectionObserver((seen) => {
      if (seen.some((s) => s.isIntersecting)) setShown((n) => n + TIMELINE_PAGE);
    });
    observer.observe(el);
    return () => observer.disconnect();
  }, [all, shown]);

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
  const menu = (entry: MixedTimelineEntry) =>
    entry.eventRecord
      ? (e: MouseEvent) => {
          e.preventDefault();
          onRecordMenu(entry.eventRecord!, e.clientX, e.clientY);
        }
      : undefined;
  return (
    <div className={styles.panel}>
      {settings}
      <ol className={styles.timeline} aria-label="时间线">
        <li className={styles.nowNode}>
          <span className={styles.nowDot} />
          此刻
        </li>
        {groups.map((group) => (
          <li key={group.dayKey + group.entries[0].id} className={styles.group}>
            <div className={styles.groupHeader}>
              <span className={styles.groupDate}>
                {group.dateLabel} {group.weekday}
              </span>
              <span className={styles.interval} title={INTERVAL_HINT}>
                {formatInterval(group.gap)}
              </span>
            </div>
            {group.entries.map((entry, i) => (
              <div key={entry.id} className={styles.entry}>
                {i > 0 ? (
                  <span className={styles.interval} title={INTERVAL_HINT}>
                    {formatInterval(group.gaps[i - 1])}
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
                    onContextMenu={menu(entry)}
                  />
                </div>
              </div>
            ))}
          </li>
        ))}
      </ol>
      {all ? (
        <p className={styles.loadedAll}>已加载全部记录</p>
      ) : (
        <div ref={end} className={styles.loadMore}>
          <Button autoInsertSpace={false} size="small" onClick={() => setShown((n) => n + TIMELINE_PAGE)}>
            加载更多
          </Button>
        </div>
      )}
    </div>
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
