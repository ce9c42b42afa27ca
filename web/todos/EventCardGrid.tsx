// The card grid of a normal list: week cards of events, reordered by a long press.
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { EventIcon } from '../ui';
import { EventActionGlyph } from '../events';
import { LONG_PRESS_MS, MOVE_CANCEL_PX, eventAccentColor, eventCardTags, relativeTimeLabel, sameOrder, weekStrip } from './tasks_page_rules';
import type { EventCardItem } from './tasks_page_model';
import styles from './TasksPage.module.css';
import { listenToDrag } from './window_drag_listeners';

export interface EventCardGridProps {
  items: EventCardItem[];
  selectedEventId: string | null;
  onAddEvent?: () => void;
  /** Records the event, on a given day when one is named. */
  onEventAction(event: EventCardItem['event'], day?: string): void;
  onSelectEvent?: (event: EventCardItem['event']) => void;
  onEventContextMenu?: (event: EventCardItem['event'], x: number, y: number) => void;
  onReorderEvents?: (eventIds: string[]) => void;
  children?: ReactNode;
  now?: number;
}

export function WeekEventCard({
  item,
  selected,
  dragging,
  onAction,
  now,
}: {
  item: EventCardItem;
  selected: boolean;
  dragging: boolean;
  onAction(day?: string): void;
  now?: number;
}) {
  const { event, records } = item;
  const times = records.map((r) => Number(r.start_timestamp)).filter(Number.isFinite);
  const last = times.length ? Math.max(...times) : null;
  const strip = weekStrip(times, now);
  return (
    <div
      className={styles.weekCard}
      style={{ '--accent': eventAccentColor(event.color) } as React.CSSProperties}
      data-selected={selected ? 'true' : undefined}
      data-dragging={dragging ? 'true' : undefined}
    >
      <div className={styles.weekCardTop}>
        <EventIcon icon={String(event.icon ?? '')} className={styles.cardIcon} />
        <div className={styles.cardTitles}>
          <span className={styles.cardName}>{String(event.name ?? "")}</span>
          <span className={styles.cardTags}>
            {eventCardTags(event.tags).map((t) => (
              <span key={t} className={styles.cardTag}>
                {t}
              </span>
            ))}
          </span>
        </div>
        <button
          type="button"
          className={[styles.actionButton, item.action.className].filter(Boolean).join(' ')}
          title={item.action.title}
          aria-label={item.action.title}
          style={{ '--value': item.actionValue } as React.CSSProperties}
          onClick={(e) => {
            e.stopPropagation();
            onAction();
          }}
        >
          <svg className={styles.ring} viewBox="0 0 44 44" width="44" height="44" aria-hidden="true">
            <circle className={styles.ringTrack} cx="22" cy="22" r="18" pathLength="100" />
            <circle className={styles.ringValue} cx="22" cy="22" r="18" pathLength="100" />
          </svg>
          <EventActionGlyph markup={item.action.icon} className={styles.actionIcon} />
        </button>
      </div>
      <div className={styles.lastRecord}>{relativeTimeLabel(last, now)}</div>
      <div className={styles.weekStrip}>
        {strip.map((d) => (
          <button
            key={d.day}
            type="button"
            className={styles.weekDay}
            data-marked={d.count > 0 ? 'true' : undefined}
            data-today={d.today ? 'true' : undefined}
            title={`${d.day} ${d.count}次`}
            onClick={(e) => {
              e.stopPropagation();
              onAction(d.day);
            }}
          >
            {d.today ? d.label : <span className={styles.weekDot} />}
          </button>
        ))}
      </div>
    </div>
  );
}

export function EventCardGrid({ items, selectedEventId, onEventAction, onSelectEvent, onEventContextMenu, onReorderEvents, children, now }: EventCardGridProps) {
  const ids = items.map((i) => String(i.event.id));
  const idsKey = ids.join('|');
  const [order, setOrderState] = useState<string[] | null>(null);
  const orderRef = useRef<string[] | null>(null);
  const setOrder = (next: string[] | null) => {
    orderRef.current = next;
    setOrderState(next);
  };
  const [dragId, setDragId] = useState<string | null>(null);
  const press = useRef<{ id: string; x: number; y: number; timer: ReturnType<typeof setTimeout> | null; active: boolean } | null>(null);
  const cards = useRef(new Map<string, HTMLElement>());
  const suppressClick = useRef(false);
  useEffect(() => setOrder(null), [idsKey]);

  const canReorder = Boolean(onReorderEvents) && items.length >= 2;

  useEffect(() => {
    const stop = (commit: boolean) => {
      const p = press.current;
      if (!p) return;
      if (p.timer) clearTimeout(p.timer);
      press.current = null;
      if (!p.active) return;
      document.body.style.userSelect = '';
      setDragId(null);
      suppressClick.current = true;
      setTimeout(() => {
        suppressClick.current = false;
      }, 0);
      const next = orderRef.current;
      if (commit && next && !sameOrder(next, ids)) onReorderEvents?.(next);
      else setOrder(null);
    };
    const move = (e: PointerEvent) => {
      const p = press.current;
      if (!p) return;
      if (!p.active) {
        if (Math.abs(e.clientX - p.x) > MOVE_CANCEL_PX || Math.abs(e.clientY - p.y) > MOVE_CANCEL_PX) stop(false);
        return;
      }
      for (const [id, el] of cards.current) {
        if (id === p.id) continue;
        const r = el.getBoundingClientRect();
        if (e.clientX >= r.left && e.clientX < r.right && e.clientY >= r.top && e.clientY < r.bottom) {
          const current = orderRef.current ?? ids;
          const rest = current.filter((x) => x !== p.id);
          rest.splice(current.indexOf(id), 0, p.id);
          setOrder(rest);
          break;
        }
      }
    };
    const up = () => stop(true);
    const cancel = () => stop(false);
    const key = (e: KeyboardEvent) => e.key === 'Escape' && stop(false);
    return listenToDrag({ move, up, cancel, key });
  }, [idsKey, onReorderEvents]); // eslint-disable-line react-hooks/exhaustive-deps

  const byId = new Map(items.map((i) => [String(i.event.id), i]));
  const shown = order ?? ids;
  return (
    <div className={styles.cardGrid}>
      {children}
      {shown.map((id) => {
        const item = byId.get(id);
        if (!item) return null;
        return (
          <div
            key={id}
            ref={(el) => {
              if (el) cards.current.set(id, el);
              else cards.current.delete(id);
            }}
            className={styles.cardCell}
            data-event-id={id}
            role="button"
            tabIndex={0}
            aria-label={String(item.event.name ?? '')}
            onPointerDown={(e) => {
              if (!canReorder || e.button !== 0 || (e.target as HTMLElement).closest('button')) return;
              const entry = { id, x: e.clientX, y: e.clientY, timer: null as ReturnType<typeof setTimeout> | null, active: false };
              entry.timer = setTimeout(() => {
                entry.timer = null;
                entry.active = true;
                document.body.style.userSelect = 'none';
                setDragId(id);
              }, LONG_PRESS_MS);
              press.current = entry;
            }}
            onClick={() => {
              if (suppressClick.current) return;
              if (onSelectEvent) onSelectEvent(item.event);
              else onEventAction(item.event);
            }}
            onKeyDown={(e) => {
              if (e.key === 'Enter' && e.target === e.currentTarget) onSelectEvent?.(item.event);
            }}
            onContextMenu={(e) => {
              e.preventDefault();
              onEventContextMenu?.(item.event, e.clientX, e.clientY);
            }}
          >
            <WeekEventCard item={item} selected={selectedEventId === id} dragging={dragId === id} onAction={(day) => onEventAction(item.event, day)} now={now} />
          </div>
        );
      })}
    </div>
  );
}
