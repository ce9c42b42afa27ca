// The review page (回顾): everything placed in time, drawn from one list of schedule entries as
// a day list with a mini calendar, a timeline, a day grid, a week grid or a month grid.
import { useVirtualizer } from '@tanstack/react-virtual';
import { type CSSProperties, type ReactNode, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { eventProperties, propertyValues } from '../core/model_properties';
import { focusMoodEmoji } from '../core/model_status';
import { dateKey } from '../core/time';
import {
  eventTimelinePropertyId, FocusRecordDetailPopup, FocusRecordEditDialog, formatPropertyDisplay, ListRecordCard, linkedRecordLabel,
  PlanRecordDetailPopup, RecordDetailPopup, recordAttributes, TimelineRecordCard, type CardAttribute, type FocusSession,
} from '../events';
import {
  askConfirm, CardContextMenu, DetailDrawer, EventIcon, Icon, PageHeader, SegmentedControl, type CardMenuItem,
} from '../ui';
import { createScheduleEntries, SCHEDULE_TYPE_OPTIONS, scheduleTimeLabel, scheduleTypeLabel, type ScheduleEntry } from './schedule_entries';
import {
  blockGeometry, chipOrder, DAY_HOUR_PX, DAY_MIN_BLOCK_PX, entriesByDate, filterScheduleEntries, listDayTitle, MONDAY_HEADS,
  MONTH_BAND_PX, monthBands, monthWeeks, planAmountLabel, projectionWindow, relativeDayLabel, SCHEDULE_VIEW_MODES, timelineFocusEntries,
  timelineRangeLabel, timelineRows, typeFilterLabel, viewDateLabel, visibleChipCount, WEEK_HOUR_PX, WEEK_MIN_BLOCK_PX, WEEKDAY_NAMES,
  weekDays, type ScheduleTypeFilter, type ScheduleViewMode,
} from './schedule_views';
import styles from './ViewPage.module.css';

type Row = Record<string, unknown>;

export interface ViewPageData {
  focusItems: readonly Row[];
  eventRecords: readonly Row[];
  focusSessions: readonly Row[];
  todos: readonly Row[];
  todoExecutionRecords: readonly Row[];
  plans: readonly Row[];
  planGroups: readonly Row[];
  planCompletionRecords: readonly Row[];
  sleepNaps: readonly Row[];
  taskLists: readonly Row[];
}

export interface ViewPageCallbacks {
  setViewMode(mode: ScheduleViewMode): void;
  setViewDate(day: string): void;
  navigateViewDate(n: number): void;
  goToToday(): void;
  /** The todo detail pane of an entry's todo, drawn in the page's drawer. */
  renderTodoDetail(todo: Row, day: string, onClose: () => void): ReactNode;
  /** The record editor of an event record. */
  editEventRecord(record: Row): void;
  /** The edit dialog of a plan record. */
  renderPlanRecordEditor(record: Row, plan: Row, onClose: () => void): ReactNode;
  saveFocusSession(session: FocusSession): void | Promise<void>;
  deleteFocusSession(session: Row): void;
  deleteTodo(todo: Row): void;
  deleteEventRecord(record: Row): void;
  deletePlanRecord(record: Row): void;
}

export interface ViewPageProps {
  date: string;
  mode: ScheduleViewMode;
  data: ViewPageData;
  callbacks: ViewPageCallbacks;
  now?: number;
}

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));
const pad = (n: number) => String(n).padStart(2, '0');
const clock = (ms: number) => {
  const d = new Date(ms);
  return `${pad(d.getHours())}:${pad(d.getMinutes())}`;
};

/** Now, re-read every minute. */
function useMinuteClock(given?: number): number {
  const [now, setNow] = useState(() => given ?? Date.now());
  useEffect(() => {
    if (given !== undefined) return;
    const timer = window.setInterval(() => setNow(Date.now()), 60_000);
    return () => window.clearInterval(timer);
  }, [given]);
  return given ?? now;
}

// ---- toolbar and filters ----

export interface ViewToolbarProps {
  date: string;
  mode: ScheduleViewMode;
  callbacks: Pick<ViewPageCallbacks, 'setViewMode' | 'navigateViewDate' | 'goToToday'>;
}

export function ViewToolbar({ date, mode, callbacks }: ViewToolbarProps) {
  const stepped = mode === 'day' || mode === 'week' || mode === 'month';
  return (
    <PageHeader
      title="回顾"
      subtitle="查看事件、专注、待办和计划记录"
      actions={
        <>
          {stepped ? (
            <div className={styles.stepper}>
              <button type="button" className={styles.iconButton} aria-label="上一段" onClick={() => callbacks.navigateViewDate(-1)}>
                <Icon icon="mdi:chevron-left" aria-hidden="true" />
              </button>
              <span className={styles.dateLabel} data-testid="view-date-label">{viewDateLabel(date, mode)}</span>
              <button type="button" className={styles.iconButton} aria-label="下一段" onClick={() => callbacks.navigateViewDate(1)}>
                <Icon icon="mdi:chevron-right" aria-hidden="true" />
              </button>
              <button type="button" className={styles.todayButton} onClick={callbacks.goToToday}>
                今天
              </button>
            </div>
          ) : null}
          <span data-guide="view-modes">
            <SegmentedControl ariaLabel="回顾视图" value={mode} options={SCHEDULE_VIEW_MODES.map((m) => ({ value: m.value, label: m.label }))} onChange={callbacks.setViewMode} />
          </span>
        </>
      }
    />
  );
}

export interface ViewFiltersProps {
  type: ScheduleTypeFilter;
  listIds: readonly string[];
  taskLists: readonly Row[];
  onChange(type: ScheduleTypeFilter, listIds: string[]): void;
}

export function ViewFilters({ type, listIds, taskLists, onChange }: ViewFiltersProps) {
  const [open, setOpen] = useState(false);
  const badge = (type === 'all' ? 0 : 1) + listIds.length;
  const lists = taskLists.filter((l) => text(l.status || 'active').toLowerCase() === 'active');
  return (
    <div className={styles.filters}>
      <div className={styles.filterBar}>
        <button type="button" className={styles.filterToggle} data-guide="view-filter" aria-expanded={open} onClick={() => setOpen(!open)}>
          <Icon icon="mdi:filter-variant" aria-hidden="true" />
          筛选
          {badge > 0 ? <span className={styles.badge}>{badge}</span> : null}
        </button>
        <span className={styles.filterSummary}>
          {type === 'all' ? '全部类型' : typeFilterLabel(type)} · {listIds.length > 0 ? `已选 ${listIds.length} 个清单` : '全部清单'}
        </span>
      </div>
      {open ? (
        <div className={styles.filterPanel} role="group" aria-label="筛选">
          <div className={styles.filterRow}>
            <span className={styles.filterLabel}>事项类型</span>
            {SCHEDULE_TYPE_OPTIONS.map((o) => (
              <button key={o.value} type="button" className={styles.chipButton} aria-pressed={type === o.value} onClick={() => onChange(o.value, [...listIds])}>
                {o.label}
              </button>
            ))}
          </div>
          <div className={styles.filterRow}>
            <span className={styles.filterLabel}>清单</span>
            <button type="button" className={styles.chipButton} aria-pressed={listIds.length === 0} onClick={() => onChange(type, [])}>
              全部清单
            </button>
            {lists.map((l) => {
              const id = text(l.id);
              const chosen = listIds.includes(id);
              return (
                <button
                  key={id}
                  type="button"
                  className={styles.chipButton}
                  aria-pressed={chosen}
                  onClick={() => onChange(type, chosen ? listIds.filter((x) => x !== id) : [...listIds, id])}
                >
                  {text(l.name) || '未命名清单'}
                </button>
              );
            })}
          </div>
          <div className={styles.filterActions}>
            <button type="button" className={styles.linkButton} onClick={() => onChange('all', [])}>
              重置
            </button>
            <button type="button" className={styles.linkButton} onClick={() => setOpen(false)}>
              收起
            </button>
          </div>
        </div>
      ) : null}
    </div>
  );
}

// ---- shared pieces ----

type EntryHandlers = { onOpen(entry: ScheduleEntry): void; onMenu(entry: ScheduleEntry, event: React.MouseEvent): void };

function Chip({ entry, handlers }: { entry: ScheduleEntry; handlers: EntryHandlers }) {
  return (
    <button
      type="button"
      className={styles.chip}
      style={{ '--entry': entry.color } as CSSProperties}
      title={`${scheduleTypeLabel(entry.type)} · ${entry.name}`}
      data-entry-type={entry.type}
      onClick={() => handlers.onOpen(entry)}
      onContextMenu={(e) => handlers.onMenu(entry, e)}
    >
      <EventIcon icon={entry.icon} className={styles.chipIcon} />
      <span className={styles.chipName}>{entry.name}</span>
    </button>
  );
}

/** The all-day row: two chips a day, the rest behind "+N" in a popover. */
function AllDayRow({ days, byDate, handlers }: { days: readonly string[]; byDate: Map<string, ScheduleEntry[]>; handlers: EntryHandlers }) {
  const [openDay, setOpenDay] = useState<string | null>(null);
  const buttons = useRef(new Map<string, HTMLButtonElement>());
  const close = () => {
    const day = openDay;
    setOpenDay(null);
    if (day) buttons.current.get(day)?.focus();
  };
  useEffect(() => {
    if (!openDay) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') {
        e.stopPropagation();
        close();
      }
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  });
  return (
    <div className={styles.allDayRow} style={{ gridTemplateColumns: `56px repeat(${days.length}, minmax(0, 1fr))` }}>
      <span className={styles.allDayLabel}>全天</span>
      {days.map((day) => {
        const all = (byDate.get(day) ?? []).filter((e) => e.allDay).sort((a, b) => a.startAt - b.startAt);
        const [, m, d] = day.split('-').map(Number);
        return (
          <div key={day} className={styles.allDayCell}>
            {all.slice(0, 2).map((e) => (
              <Chip key={e.id} entry={e} handlers={handlers} />
            ))}
            {all.length > 2 ? (
              <button
                type="button"
                className={styles.moreButton}
                ref={(el) => void (el ? buttons.current.set(day, el) : buttons.current.delete(day))}
                onClick={() => setOpenDay(openDay === day ? null : day)}
              >
                +{all.length - 2}
              </button>
            ) : null}
            {openDay === day ? (
              <div className={styles.popover} role="dialog" aria-label={`${m}月${d}日 · 全天事项`}>
                <div className={styles.popoverHead}>
                  <strong>{`${m}月${d}日 · 全天事项`}</strong>
                  <button type="button" className={styles.iconButton} aria-label="关闭全天事项" onClick={close}>
                    <Icon icon="mdi:close" aria-hidden="true" />
                  </button>
                </div>
                <span className={styles.muted}>共 {all.length} 项</span>
                {all.map((e) => (
                  <Chip key={e.id} entry={e} handlers={handlers} />
                ))}
              </div>
            ) : null}
          </div>
        );
      })}
    </div>
  );
}

export interface WeekDateStripProps {
  days: readonly string[];
  selected: string | null;
  today: string;
  marked: ReadonlySet<string>;
  onSelect?(day: string): void;
  /** Leaves today's dot off (the week grid). */
  hideTodayDot?: boolean;
}

export function WeekDateStrip({ days, selected, today, marked, onSelect, hideTodayDot = false }: WeekDateStripProps) {
  return (
    <div className={styles.strip} style={{ gridTemplateColumns: `56px repeat(${days.length}, minmax(0, 1fr))` }}>
      <span />
      {days.map((day, i) => {
        const dot = marked.has(day) && day !== selected && !(hideTodayDot && day === today);
        const content = (
          <>
            <span className={styles.stripName}>{WEEKDAY_NAMES[i]}</span>
            <span className={styles.stripNumber}>{day === today ? '今' : Number(day.slice(8, 10))}</span>
            <span className={styles.stripDot} data-on={dot ? 'true' : undefined} />
          </>
        );
        return onSelect ? (
          <button key={day} type="button" className={styles.stripDay} aria-pressed={day === selected} data-day={day} onClick={() => onSelect(day)}>
            {content}
          </button>
        ) : (
          <span key={day} className={styles.stripDay} data-selected={day === selected ? 'true' : undefined} data-day={day}>
            {content}
          </span>
        );
      })}
    </div>
  );
}

/** A 24-hour grid with one column per day and its timed blocks. */
function HourGrid({ days, byDate, hourPx, minPx, today, now, handlers, compactBelow }: {
  days: readonly string[];
  byDate: Map<string, ScheduleEntry[]>;
  hourPx: number;
  minPx: number;
  today: string;
  now: number;
  handlers: EntryHandlers;
  compactBelow: number;
}) {
  const scroller = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const hour = new Date(now).getHours();
    if (scroller.current) scroller.current.scrollTop = Math.max(0, hour - 2) * hourPx;
    // Opened once at two hours before now; later minutes do not move the user's scroll.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [hourPx]);
  const nowMinute = new Date(now).getHours() * 60 + new Date(now).getMinutes();
  return (
    <div className={styles.gridScroller} ref={scroller}>
      <div className={styles.hourGrid} style={{ gridTemplateColumns: `56px repeat(${days.length}, minmax(0, 1fr))`, height: 24 * hourPx }}>
        <div className={styles.hourLabels}>
          {Array.from({ length: 24 }, (_, h) => (
            <span key={h} style={{ top: h * hourPx }}>{`${pad(h)}:00`}</span>
          ))}
        </div>
        {days.map((day) => {
          const timed = (byDate.get(day) ?? []).filter((e) => !e.allDay).sort((a, b) => a.startAt - b.startAt);
          return (
            <div key={day} className={styles.dayColumn} style={{ backgroundSize: `100% ${hourPx}px` }} data-day={day}>
              {timed.map((e) => {
                const { top, height } = blockGeometry(e, hourPx, minPx);
                return (
                  <button
                    key={e.id}
                    type="button"
                    className={styles.block}
                    style={{ top, height, '--entry': e.color } as CSSProperties}
                    data-entry-type={e.type}
                    onClick={() => handlers.onOpen(e)}
                    onContextMenu={(ev) => handlers.onMenu(e, ev)}
                  >
                    <span className={styles.blockTitle}>
                      <EventIcon icon={e.icon} className={styles.chipIcon} />
                      {e.name}
                    </span>
                    {height >= compactBelow ? <span className={styles.blockMeta}>{`${scheduleTypeLabel(e.type)} · ${scheduleTimeLabel(e)}`}</span> : null}
                  </button>
                );
              })}
              {day === today ? <span className={styles.nowLine} style={{ top: (nowMinute / 60) * hourPx }} aria-label="当前时间" /> : null}
            </div>
          );
        })}
      </div>
    </div>
  );
}

// ---- the five views ----

interface ContentProps {
  date: string;
  entries: readonly ScheduleEntry[];
  handlers: EntryHandlers;
  now: number;
}

export function ViewDayContent({ date, entries, handlers, now, onSelectDay }: ContentProps & { onSelectDay(day: string): void }) {
  const byDate = useMemo(() => entriesByDate(entries), [entries]);
  const today = dateKey(now);
  return (
    <div className={styles.calendar} data-view="day">
      <WeekDateStrip days={weekDays(date)} selected={date} today={today} marked={new Set(byDate.keys())} onSelect={onSelectDay} />
      <AllDayRow days={[date]} byDate={byDate} handlers={handlers} />
      <HourGrid days={[date]} byDate={byDate} hourPx={DAY_HOUR_PX} minPx={DAY_MIN_BLOCK_PX} today={today} now={now} handlers={handlers} compactBelow={0} />
    </div>
  );
}

export function ViewWeekContent({ date, entries, handlers, now }: ContentProps) {
  const byDate = useMemo(() => entriesByDate(entries), [entries]);
  const today = dateKey(now);
  const days = weekDays(date);
  return (
    <div className={styles.calendar} data-view="week">
      <WeekDateStrip days={days} selected={date} today={today} marked={new Set(byDate.keys())} hideTodayDot />
      <AllDayRow days={days} byDate={byDate} handlers={handlers} />
      <HourGrid days={days} byDate={byDate} hourPx={WEEK_HOUR_PX} minPx={WEEK_MIN_BLOCK_PX} today={today} now={now} handlers={handlers} compactBelow={36} />
    </div>
  );
}

export function ViewMonthContent({ date, entries, handlers, now }: ContentProps) {
  const byDate = useMemo(() => entriesByDate(entries), [entries]);
  const today = dateKey(now);
  const weeks = useMemo(() => monthWeeks(date), [date]);
  const firstArea = useRef<HTMLDivElement>(null);
  const [areaHeight, setAreaHeight] = useState<number | null>(null);
  useLayoutEffect(() => {
    const el = firstArea.current;
    if (!el) return;
    const measure = () => setAreaHeight(el.getBoundingClientRect().height);
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    return () => observer.disconnect();
  }, [weeks]);
  return (
    <div className={styles.month} data-view="month">
      <div className={styles.monthHeads}>
        {MONDAY_HEADS.map((h) => (
          <span key={h}>{h}</span>
        ))}
      </div>
      <div className={styles.monthWeeks} style={{ gridTemplateRows: `repeat(${weeks.length}, minmax(0, 1fr))` }}>
        {weeks.map((week, w) => {
          const bands = monthBands(week, byDate);
          const lanes = bands.reduce((n, b) => Math.max(n, b.lane + 1), 0);
          return (
            <div key={week[0].day} className={styles.monthRow}>
              {week.map((cell, c) => {
                const own = cell.inMonth ? chipOrder((byDate.get(cell.day) ?? []).filter((e) => !e.continuityKey)) : [];
                const marked = cell.inMonth && (byDate.get(cell.day)?.length ?? 0) > 0;
                const free = areaHeight === null ? null : Math.max(0, areaHeight - lanes * MONTH_BAND_PX);
                const shown = visibleChipCount(free, own.length);
                return (
                  <div key={cell.day} className={styles.monthCell} data-muted={cell.inMonth ? undefined : 'true'} data-day={cell.day}>
                    <span className={styles.monthNumber} data-today={cell.day === today ? 'true' : undefined} data-marked={marked ? 'true' : undefined}>
                      {cell.day === today ? '今' : Number(cell.day.slice(8, 10))}
                    </span>
                    <div className={styles.chipArea} ref={w === 0 && c === 0 ? firstArea : undefined} style={{ paddingTop: lanes * MONTH_BAND_PX }}>
                      {own.slice(0, shown).map((e) => (
                        <Chip key={e.id} entry={e} handlers={handlers} />
                      ))}
                      {own.length > shown ? <span className={styles.moreLine}>{`还有 ${own.length - shown} 项`}</span> : null}
                    </div>
                  </div>
                );
              })}
              {bands.map((band) => (
                <button
                  key={`${band.key}-${band.start}`}
                  type="button"
                  className={styles.band}
                  style={{
                    '--entry': band.entry.color,
                    left: `calc(${(band.start / 7) * 100}% + 2px)`,
                    width: `calc(${((band.end - band.start + 1) / 7) * 100}% - 4px)`,
                    top: `calc(22px + ${band.lane * MONTH_BAND_PX}px)`,
                  } as CSSProperties}
                  title={`${scheduleTypeLabel(band.entry.type)} · ${band.entry.name}`}
                  onClick={() => handlers.onOpen(band.entry)}
                  onContextMenu={(e) => handlers.onMenu(band.entry, e)}
                >
                  <EventIcon icon={band.entry.icon} className={styles.chipIcon} />
                  <span className={styles.chipName}>{band.entry.name}</span>
                </button>
              ))}
            </div>
          );
        })}
      </div>
    </div>
  );
}

/** The attributes of an entry's list card. */
function listAttributes(entry: ScheduleEntry): CardAttribute[] {
  if (entry.type === 'focus' && entry.focusSession) {
    const minutes = entry.durationMinutes;
    const duration = minutes >= 60 ? `${Math.floor(minutes / 60)}小时${minutes % 60}分钟` : `${minutes}分钟`;
    const mood = focusMoodEmoji(entry.focusSession.mood);
    const out: CardAttribute[] = [
      { label: '专注时长', value: <><Icon icon="mdi:timer-outline" aria-hidden="true" /> {duration} {mood}</>, strong: true, roomy: true },
    ];
    const reflection = text(entry.focusSession.reflection).trim();
    if (reflection) out.push({ label: '专注感悟', value: reflection });
    return out;
  }
  if (entry.type === 'event' && entry.eventRecord) {
    const values = propertyValues(entry.eventRecord);
    return eventProperties(entry.event).map((p, i) => {
      const raw = values[text(p.id)];
      const value = raw === undefined || raw === null || text(raw) === '' ? p.defaultValue ?? p.default_value : raw;
      const type = text(p.type).toUpperCase();
      const stars = Math.max(0, Math.min(5, Math.round(Number(value) || 0)));
      const shown = type === 'RATING' ? '★'.repeat(stars) + '☆'.repeat(5 - stars) : formatPropertyDisplay(p, value);
      return { label: text(p.name), value: shown, roomy: i === 0 };
    });
  }
  if (entry.type === 'plan' && entry.planRecord && entry.plan) {
    const amount = Number(entry.planRecord.completed_amount) || 0;
    const unit = text(entry.plan.unit);
    return [{ label: planAmountLabel(entry.plan.record_type), value: `${Number.isInteger(amount) ? amount : amount.toFixed(1)}${unit ? ` ${unit}` : ''}`, strong: true, roomy: true }];
  }
  return [];
}

export function ViewListContent({ date, entries, handlers, now, onSelectDay }: ContentProps & { onSelectDay(day: string): void }) {
  const byDate = useMemo(() => entriesByDate(entries), [entries]);
  const [month, setMonth] = useState(date.slice(0, 7));
  const [selected, setSelected] = useState(date);
  useEffect(() => {
    setMonth(date.slice(0, 7));
    setSelected(date);
  }, [date]);
  const today = dateKey(now);
  const weeks = monthWeeks(`${month}-01`);
  const [y, m] = month.split('-').map(Number);
  const step = (n: number) => setMonth(dateKey(new Date(y, m - 1 + n, 1)).slice(0, 7));
  const dayEntries = [...(byDate.get(selected) ?? [])].sort((a, b) => b.startAt - a.startAt);
  return (
    <div className={styles.listView} data-view="list">
      <div className={styles.miniCalendar}>
        <div className={styles.miniHead}>
          <button type="button" className={styles.iconButton} aria-label="上个月" onClick={() => step(-1)}>
            <Icon icon="mdi:chevron-left" aria-hidden="true" />
          </button>
          <strong>{`${y}年${m}月`}</strong>
          <button type="button" className={styles.iconButton} aria-label="下个月" onClick={() => step(1)}>
            <Icon icon="mdi:chevron-right" aria-hidden="true" />
          </button>
        </div>
        <div className={styles.miniGrid}>
          {MONDAY_HEADS.map((h) => (
            <span key={h} className={styles.miniWeekday}>{h}</span>
          ))}
          {weeks.flat().map((cell) =>
            cell.inMonth ? (
              <button
                key={cell.day}
                type="button"
                className={styles.miniDay}
                aria-pressed={cell.day === selected}
                data-today={cell.day === today ? 'true' : undefined}
                data-day={cell.day}
                onClick={() => {
                  setSelected(cell.day);
                  onSelectDay(cell.day);
                }}
              >
                {Number(cell.day.slice(8, 10))}
                <span className={styles.stripDot} data-on={byDate.has(cell.day) ? 'true' : undefined} />
              </button>
            ) : (
              <span key={cell.day} />
            ),
          )}
        </div>
      </div>
      <div className={styles.dayList}>
        <div className={styles.dayListHead}>
          <strong>{listDayTitle(selected)}</strong>
          <span className={styles.muted}>{dayEntries.length} 项</span>
        </div>
        {dayEntries.length === 0 ? (
          <div className={styles.empty}>
            <strong>暂无记录</strong>
            <span>当前筛选下，这一天没有事项数据。</span>
          </div>
        ) : (
          <ul className={styles.dayEntries}>
            {dayEntries.map((e) => {
              const time = e.allDay ? '全天' : clock(e.startAt) === clock(e.endAt) ? clock(e.startAt) : `${clock(e.startAt)}-${clock(e.endAt)}`;
              return (
                <li key={e.id} className={styles.dayEntry}>
                  <span className={styles.timeMarker}>{time}</span>
                  <ListRecordCard
                    icon={e.icon}
                    title={e.name}
                    typeLabel={scheduleTypeLabel(e.type)}
                    attributes={listAttributes(e)}
                    timeText={e.type === 'todo' ? (e.allDay ? '全天' : clock(e.startAt)) : undefined}
                    description={e.type === 'todo' ? text(e.todo?.description ?? e.todo?.note) || undefined : undefined}
                    accent={e.color}
                    onClick={() => handlers.onOpen(e)}
                    onContextMenu={(ev) => handlers.onMenu(e, ev)}
                  />
                </li>
              );
            })}
          </ul>
        )}
      </div>
    </div>
  );
}

function timelineAttributes(entry: ScheduleEntry): CardAttribute[] {
  if (entry.type !== 'event' || !entry.eventRecord) return [];
  const properties = eventProperties(entry.event);
  const images = properties.filter((p) => text(p.type).toUpperCase() === 'IMAGE');
  const own = eventTimelinePropertyId(entry.event);
  const shown = [...images, ...properties.filter((p) => text(p.id) === own && text(p.type).toUpperCase() !== 'IMAGE')];
  return recordAttributes(entry.eventRecord, shown)
    .filter((a) => !a.images)
    .map((a) => ({ label: a.label, value: a.value.trim() }));
}

function timelineExtraLines(entry: ScheduleEntry): string[] {
  if (entry.type === 'focus' && text(entry.focusSession?.reflection).trim()) return [`专注感悟: ${text(entry.focusSession?.reflection).trim()}`];
  if (entry.type === 'todo' && text(entry.todo?.description).trim()) return [text(entry.todo?.description).trim()];
  if (entry.type === 'plan' && entry.planRecord) {
    const label = text(entry.plan?.record_type) === 'CHECK_IN' ? '完成次数' : '完成量';
    return [`${label}: ${Number(entry.planRecord.completed_amount) || 0}${text(entry.plan?.unit) ? ` ${text(entry.plan?.unit)}` : ''}`];
  }
  return [];
}

/** "全天"; the start for todos and plans; otherwise start " - " end, or the start when both read the same. */
function timelineTimeLabel(entry: ScheduleEntry): string {
  if (entry.allDay) return '全天';
  if (entry.type === 'todo' || entry.type === 'plan') return clock(entry.startAt);
  return clock(entry.startAt) === clock(entry.endAt) ? clock(entry.startAt) : `${clock(entry.startAt)} - ${clock(entry.endAt)}`;
}

export function ViewTimelineContent({ date, entries, handlers, now }: ContentProps) {
  const rows = useMemo(() => (entries.length === 0 ? [] : timelineRows(entries, now)), [entries, now]);
  const scroller = useRef<HTMLDivElement>(null);
  // A timeline over two years holds thousands of rows: only those in view are drawn.
  const virtual = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scroller.current,
    estimateSize: (i) => (rows[i].kind === 'entry' ? 92 : 36),
    overscan: 8,
  });
  const counts = { todo: 0, event: 0, focus: 0, plan: 0 } as Record<string, number>;
  for (const e of entries) if (e.type in counts) counts[e.type] += 1;
  const focus = timelineFocusEntries(entries, date);
  if (entries.length === 0) {
    return (
      <div className={styles.empty} data-view="timeline">
        <strong>暂无时间线记录</strong>
        <span>当前筛选下没有事件、专注、待办或计划记录。</span>
      </div>
    );
  }
  return (
    <div className={styles.timelineView} data-view="timeline">
      <div className={styles.timelineScroller} ref={scroller}>
        <div style={{ height: virtual.getTotalSize(), position: 'relative' }}>
          {virtual.getVirtualItems().map((item) => {
            const row = rows[item.index];
            return (
              <div
                key={item.key}
                ref={virtual.measureElement}
                data-index={item.index}
                className={styles.timelineRow}
                style={{ transform: `translateY(${item.start}px)` }}
              >
                {row.kind === 'group' ? (
                  <div className={styles.timelineGroup} data-day={row.day}>
                    <strong>{row.label}</strong> <span className={styles.muted}>{row.weekday}</span>
                  </div>
                ) : row.kind === 'now' ? (
                  <div className={styles.nowMarker} data-testid="timeline-now">
                    <span>现在</span>
                    <span className={styles.muted}>{`当前时间 ${clock(row.at)}`}</span>
                  </div>
                ) : (
                  <TimelineRecordCard
                    title={row.entry.name}
                    typeLabel={scheduleTypeLabel(row.entry.type)}
                    timeLabel={timelineTimeLabel(row.entry)}
                    durationLabel={row.entry.type === 'focus' && row.entry.durationMinutes > 0 ? compactDuration(row.entry.durationMinutes) : undefined}
                    mood={row.entry.type === 'focus' ? focusMoodEmoji(row.entry.focusSession?.mood) || undefined : undefined}
                    attributes={timelineAttributes(row.entry)}
                    extraLines={timelineExtraLines(row.entry)}
                    accent={row.entry.color}
                    axis
                    onClick={() => handlers.onOpen(row.entry)}
                    onContextMenu={(ev) => handlers.onMenu(row.entry, ev as unknown as React.MouseEvent)}
                  />
                )}
              </div>
            );
          })}
        </div>
      </div>
      <aside className={styles.timelineOverview} aria-label="时间线概览">
        <section className={styles.overviewCard}>
          <h3>时间线概览</h3>
          <p>
            <strong>{entries.length}</strong> 项
          </p>
          <p className={styles.muted}>{`${timelineRangeLabel(entries)} · 全天 ${entries.filter((e) => e.allDay).length} 项`}</p>
        </section>
        <section className={styles.overviewCard}>
          <h3>
            类型分布 <span className={styles.muted}>当前筛选</span>
          </h3>
          <dl className={styles.typeCounts}>
            {(['todo', 'event', 'focus', 'plan'] as const).map((t) => (
              <div key={t}>
                <dt>{scheduleTypeLabel(t)}</dt>
                <dd>{counts[t]}</dd>
              </div>
            ))}
          </dl>
        </section>
        <section className={styles.overviewCard}>
          <h3>{focus.nearby ? '附近事项' : '当前日期'}</h3>
          <ul className={styles.nearby}>
            {focus.items.map((e) => (
              <li key={e.id}>
                <button type="button" className={styles.nearbyItem} onClick={() => handlers.onOpen(e)}>
                  <EventIcon icon={e.icon} className={styles.chipIcon} />
                  <span className={styles.chipName}>{e.name}</span>
                  <span className={styles.muted}>{`${relativeDayLabel(e.date, date)} · ${scheduleTimeLabel(e)} · ${scheduleTypeLabel(e.type)}`}</span>
                </button>
              </li>
            ))}
          </ul>
        </section>
      </aside>
    </div>
  );
}

function compactDuration(minutes: number): string {
  if (minutes < 60) return `${minutes}min`;
  return `${Math.floor(minutes / 60)}h${minutes % 60 ? `${minutes % 60}m` : ''}`;
}

// ---- the page ----

type Popup =
  | { kind: 'todo'; entry: ScheduleEntry }
  | { kind: 'focus'; entry: ScheduleEntry }
  | { kind: 'focus-edit'; entry: ScheduleEntry }
  | { kind: 'event'; entry: ScheduleEntry }
  | { kind: 'plan'; entry: ScheduleEntry }
  | { kind: 'plan-edit'; entry: ScheduleEntry };

const DELETE_KIND: Record<string, string> = { todo: '待办', plan: '计划记录', event: '事件记录', nap: '午休', focus: '专注记录' };

export function ViewPage({ date, mode, data, callbacks, now: given }: ViewPageProps) {
  const now = useMinuteClock(given);
  const [type, setType] = useState<ScheduleTypeFilter>('all');
  const [listIds, setListIds] = useState<string[]>([]);
  const [popup, setPopup] = useState<Popup | null>(null);
  const [menu, setMenu] = useState<{ x: number; y: number; items: CardMenuItem[] } | null>(null);
  const [from, to] = projectionWindow(date);
  const all = useMemo(
    () => createScheduleEntries({ ...data, projectionStart: from, projectionEnd: to }, now),
    // The clock's minute does not change what is projected.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [data, from, to],
  );
  const entries = useMemo(() => filterScheduleEntries(all, type, listIds), [all, type, listIds]);

  const open = (entry: ScheduleEntry) => {
    if (entry.type === 'nap') return;
    setPopup({ kind: entry.type, entry } as Popup);
  };
  const remove = (entry: ScheduleEntry) => {
    if (entry.type === 'focus') {
      void askConfirm('确定删除这条专注记录吗？', { danger: true, okText: '删除' }).then((yes) => yes && entry.focusSession && callbacks.deleteFocusSession(entry.focusSession));
      return;
    }
    void askConfirm(`确定删除这条${DELETE_KIND[entry.type] ?? '事项'}吗？`, { danger: true, okText: '删除' }).then((yes) => {
      if (!yes) return;
      if (entry.type === 'todo' && entry.todo) callbacks.deleteTodo(entry.todo);
      else if (entry.type === 'event' && entry.eventRecord) callbacks.deleteEventRecord(entry.eventRecord);
      else if (entry.type === 'plan' && entry.planRecord) callbacks.deletePlanRecord(entry.planRecord);
    });
  };
  const edit = (entry: ScheduleEntry) => {
    if (entry.type === 'todo') setPopup({ kind: 'todo', entry });
    else if (entry.type === 'event' && entry.eventRecord) callbacks.editEventRecord(entry.eventRecord);
    else if (entry.type === 'focus') setPopup({ kind: 'focus-edit', entry });
    else if (entry.type === 'plan') setPopup({ kind: 'plan-edit', entry });
  };
  const handlers: EntryHandlers = {
    onOpen: open,
    onMenu(entry, event) {
      event.preventDefault();
      if (entry.type === 'nap') return;
      const canEdit = !(entry.type === 'event' && !entry.event);
      setMenu({
        x: event.clientX,
        y: event.clientY,
        items: [
          { label: '显示详情', onClick: () => open(entry) },
          ...(canEdit ? [{ label: '编辑', onClick: () => edit(entry) }] : []),
          { label: '删除', danger: true, onClick: () => remove(entry) },
        ],
      });
    },
  };
  const content: Record<ScheduleViewMode, ReactNode> = {
    list: <ViewListContent date={date} entries={entries} handlers={handlers} now={now} onSelectDay={() => undefined} />,
    timeline: <ViewTimelineContent date={date} entries={entries} handlers={handlers} now={now} />,
    day: <ViewDayContent date={date} entries={entries} handlers={handlers} now={now} onSelectDay={callbacks.setViewDate} />,
    week: <ViewWeekContent date={date} entries={entries} handlers={handlers} now={now} />,
    month: <ViewMonthContent date={date} entries={entries} handlers={handlers} now={now} />,
  };
  const close = () => setPopup(null);
  const entry = popup?.entry;
  return (
    <div className={styles.page} data-testid="view-page" data-mode={mode}>
      <ViewToolbar date={date} mode={mode} callbacks={callbacks} />
      <ViewFilters
        type={type}
        listIds={listIds}
        taskLists={data.taskLists}
        onChange={(t, ids) => {
          setType(t);
          setListIds(ids);
        }}
      />
      <div className={styles.body}>{content[mode] ?? content.list}</div>
      {popup?.kind === 'todo' && entry?.todo ? (
        <DetailDrawer label="待办详情" onClose={close}>
          {callbacks.renderTodoDetail(entry.todo, text(entry.todo.occurrence_scheduled_at) ? dateKey(entry.todo.occurrence_scheduled_at) : entry.date, close)}
        </DetailDrawer>
      ) : null}
      {popup?.kind === 'focus' && entry?.focusSession ? (
        <FocusRecordDetailPopup
          session={entry.focusSession as unknown as FocusSession}
          name={entry.name}
          icon={entry.icon}
          color={entry.color}
          relatedLabel={linkedRecordLabel(data.eventRecords, entry.focusSession.id) || null}
          onClose={close}
          onEdit={() => setPopup({ kind: 'focus-edit', entry })}
          onDelete={() => {
            close();
            remove(entry);
          }}
        />
      ) : null}
      {popup?.kind === 'focus-edit' && entry?.focusSession ? (
        <FocusRecordEditDialog
          session={entry.focusSession as unknown as FocusSession}
          onDismiss={close}
          onConfirm={(session) => {
            void callbacks.saveFocusSession(session);
            close();
          }}
        />
      ) : null}
      {popup?.kind === 'event' && entry?.eventRecord ? (
        <RecordDetailPopup
          record={entry.eventRecord}
          event={entry.event}
          linkedSummary={sessionSummary(entry.eventRecord, data.focusSessions)}
          onClose={close}
          onEdit={entry.event ? () => {
            close();
            callbacks.editEventRecord(entry.eventRecord!);
          } : undefined}
        />
      ) : null}
      {popup?.kind === 'plan' && entry?.planRecord ? <PlanRecordDetailPopup record={entry.planRecord} plan={entry.plan} onClose={close} /> : null}
      {popup?.kind === 'plan-edit' && entry?.planRecord && entry.plan ? callbacks.renderPlanRecordEditor(entry.planRecord, entry.plan, close) : null}
      {menu ? <CardContextMenu x={menu.x} y={menu.y} items={menu.items} onClose={() => setMenu(null)} /> : null}
    </div>
  );
}

/** The linked session of an event record, as its popup summarises it. */
function sessionSummary(record: Row, sessions: readonly Row[]): string | null {
  const id = text(record.focus_session_id);
  if (!id) return null;
  const session = sessions.find((s) => text(s.id) === id);
  if (!session) return null;
  const minutes = Math.max(1, Math.round((Number(session.duration) || 0) / 60));
  return `${clock(Number(session.start_time) || 0)} · ${minutes}分钟`;
}

