// The today page: open todos, today's plans and event goals, and an overview column with the
// ring, the coming countdowns and today's focus, in three resizable columns. Detail panes open
// in a drawer; what they show is drawn by the caller.
import { Select } from 'antd';
import { type CSSProperties, memo, type ReactNode, type RefObject, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { displayColor } from '../events';
import { PlanRecordCreateDialog, type RecordLike } from '../plans';
import { createMenuPosition, normalizeTodoQuadrant, type Todo } from '../todos';
import {
  askConfirm, CardContextMenu, DetailDrawer, EventIcon, Icon, PageHeader, PLAN_ICON_KEY, TodoCheckbox, useSectionWindow, type CardMenuItem,
  type WindowSection,
} from '../ui';
import type { FocusSession } from '../events';
import {
  clampWidth, COLUMN_RESIZER, columnRatio, MIN_PLAN_COLUMN, MIN_SIDE_COLUMN, MIN_TODO_COLUMN, readColumnRatio, saveColumnRatio,
  todayOverview, WIDE_LAYOUT_QUERY, type TodayPageModel, type TodayPlanItem, type TodayRatioKey, type TodayTodoItem,
} from './today_model';
import { loadUiPrefs } from '../core/ui_prefs';
import styles from './TodayPage.module.css';

type Row = Record<string, unknown>;

export type TodaySelection = { kind: 'todo' | 'plan' | 'event' | 'countdown'; id: string };

export interface TodayPageCallbacks {
  selectList(id: string | null): void;
  toggleTodo(todo: Todo): void;
  deleteTodo(todo: Todo): void;
  startFocus(target: { todoId?: string; planId?: string }): void;
  openFocusPage(): void;
  createTodo(): void;
  createPlan(): void;
  createEvent(): void;
  checkInPlan(plan: Row, amount: number, focusSessionId: string | null): void;
  saveFocusSession(session: FocusSession): void | Promise<void>;
  /** The tasks page on this list (selecting it). */
  openList(listId: string): void;
  recordEvent(event: Row): void;
  editEvent(event: Row): void;
  deleteEvent(event: Row): void;
  /** The pane of a selection, drawn in the page's drawer. */
  renderDetail(selection: TodaySelection, onClose: () => void): ReactNode;
}

export interface TodayPageProps {
  model: TodayPageModel;
  selectedListId: string | null;
  planCompletionRecords: readonly Row[];
  focusSessions: readonly Row[];
  callbacks: TodayPageCallbacks;
  now?: number;
}

const VISIBLE_ROWS = 6;
/** The space between two todo rows (--space-2). */
const ROW_GAP = 4;
const DETAIL_LABELS: Record<TodaySelection['kind'], string> = { todo: '待办详情', plan: '计划详情', event: '事件详情', countdown: '倒数日详情' };
const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));

function useMediaQuery(query: string): boolean {
  const read = () => typeof window !== 'undefined' && typeof window.matchMedia === 'function' && window.matchMedia(query).matches;
  const [matches, setMatches] = useState(read);
  useEffect(() => {
    if (typeof window.matchMedia !== 'function') return;
    const list = window.matchMedia(query);
    const change = () => setMatches(list.matches);
    change();
    list.addEventListener('change', change);
    return () => list.removeEventListener('change', change);
  }, [query]);
  return matches;
}

function useWidth(ref: RefObject<HTMLElement | null>, enabled: boolean): number {
  const [width, setWidth] = useState(0);
  useEffect(() => {
    const element = ref.current;
    if (!enabled || !element) return;
    setWidth(element.getBoundingClientRect().width);
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => setWidth(element.getBoundingClientRect().width));
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref, enabled]);
  return width;
}

interface Drag {
  key: TodayRatioKey;
  width: number;
}

/** The grid columns of the action area and the dashboard, and the resizers' drag. */
function useTodayColumns(wide: boolean, area: RefObject<HTMLDivElement | null>, dashboard: RefObject<HTMLDivElement | null>) {
  const A = useWidth(area, wide);
  const D = useWidth(dashboard, wide);
  const [ratios, setRatios] = useState(() => {
    const prefs = loadUiPrefs();
    return { todayTodoRatio: readColumnRatio(prefs.todayTodoRatio), todaySideRatio: readColumnRatio(prefs.todaySideRatio) };
  });
  const [drag, setDrag] = useState<Drag | null>(null);
  const limits = useRef({ A, D, todo: null as number | null });

  const rawTodo = drag?.key === 'todayTodoRatio' ? drag.width : ratios.todayTodoRatio !== null && A > 0 ? ratios.todayTodoRatio * A : null;
  const todoWidth = rawTodo === null ? null : clampWidth(rawTodo, MIN_TODO_COLUMN, A - MIN_PLAN_COLUMN - COLUMN_RESIZER);
  const sideRoom = (todo: number | null) => D - (todo ?? MIN_TODO_COLUMN) - COLUMN_RESIZER - MIN_PLAN_COLUMN - COLUMN_RESIZER;
  const rawSide = drag?.key === 'todaySideRatio' ? drag.width : ratios.todaySideRatio !== null && D > 0 ? ratios.todaySideRatio * D : null;
  const sideWidth = rawSide === null ? null : clampWidth(rawSide, MIN_SIDE_COLUMN, sideRoom(todoWidth));
  limits.current = { A, D, todo: todoWidth };

  const areaColumns =
    todoWidth !== null
      ? `${todoWidth}px ${COLUMN_RESIZER}px minmax(${MIN_PLAN_COLUMN}px, 1fr)`
      : ratios.todayTodoRatio !== null
        ? `${ratios.todayTodoRatio * 100}% ${COLUMN_RESIZER}px minmax(${MIN_PLAN_COLUMN}px, 1fr)`
        : `minmax(${MIN_TODO_COLUMN}px, 1.05fr) ${COLUMN_RESIZER}px minmax(${MIN_PLAN_COLUMN}px, 0.95fr)`;
  const dashboardColumns =
    sideWidth !== null
      ? `minmax(0, 1fr) ${COLUMN_RESIZER}px ${sideWidth}px`
      : ratios.todaySideRatio !== null
        ? `minmax(0, 1fr) ${COLUMN_RESIZER}px ${ratios.todaySideRatio * 100}%`
        : `minmax(560px, 1fr) ${COLUMN_RESIZER}px minmax(${MIN_SIDE_COLUMN}px, 29%)`;

  const startDrag = useCallback((key: TodayRatioKey, column: HTMLElement | null, event: React.MouseEvent) => {
    if (!column) return;
    event.preventDefault();
    const start = column.getBoundingClientRect().width;
    const startX = event.clientX;
    const body = document.body;
    const before = { cursor: body.style.cursor, select: body.style.userSelect };
    body.style.cursor = 'col-resize';
    body.style.userSelect = 'none';
    const widthAt = (x: number) => {
      const { A: a, D: d, todo } = limits.current;
      return key === 'todayTodoRatio'
        ? clampWidth(start + x - startX, MIN_TODO_COLUMN, a - MIN_PLAN_COLUMN - COLUMN_RESIZER)
        : clampWidth(start - (x - startX), MIN_SIDE_COLUMN, d - (todo ?? MIN_TODO_COLUMN) - COLUMN_RESIZER - MIN_PLAN_COLUMN - COLUMN_RESIZER);
    };
    let last = start;
    setDrag({ key, width: start });
    const move = (e: MouseEvent) => {
      last = widthAt(e.clientX);
      setDrag({ key, width: last });
    };
    const up = () => {
      window.removeEventListener('mousemove', move);
      window.removeEventListener('mouseup', up);
      body.style.cursor = before.cursor;
      body.style.userSelect = before.select;
      const fraction = columnRatio(last, key === 'todayTodoRatio' ? limits.current.A : limits.current.D);
      setRatios((r) => ({ ...r, [key]: fraction }));
      saveColumnRatio(key, fraction);
      setDrag(null);
    };
    window.addEventListener('mousemove', move);
    window.addEventListener('mouseup', up);
  }, []);

  return { areaColumns, dashboardColumns, dragging: drag?.key ?? null, startDrag };
}

type Menu = { x: number; y: number; items: CardMenuItem[] };

function longDateLine(now: number): string {
  const date = new Date(now);
  return `${date.getMonth() + 1}月${date.getDate()}日 · ${date.toLocaleDateString('zh-CN', { weekday: 'long' })}`;
}

const activate = (open: () => void) => ({
  role: 'button' as const,
  tabIndex: 0,
  onClick: open,
  onKeyDown: (e: React.KeyboardEvent) => {
    if (e.target !== e.currentTarget) return;
    if (e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      open();
    }
  },
});

interface TodoRowProps {
  item: TodayTodoItem;
  handlers: RowHandlers;
}

/** What a row does, stable for the page's life, so that a tick redraws only the rows that changed. */
interface RowHandlers {
  select(kind: TodaySelection['kind'], id: unknown): void;
  openMenu(e: React.MouseEvent, items: CardMenuItem[]): void;
  callbacks(): TodayPageCallbacks;
}

const TodoRow = memo(function TodoRow({ item, handlers }: TodoRowProps) {
  const { todo } = item;
  const name = todo.name || '无标题';
  const { select, openMenu, callbacks } = handlers;
  return (
    <div
      className={styles.todoRow}
      data-overdue={item.overdue ? 'true' : undefined}
      data-testid="today-todo"
      aria-label={name}
      {...activate(() => select('todo', todo.id))}
      onContextMenu={(e) =>
        openMenu(e, [
          { label: '查看详情', onClick: () => select('todo', todo.id) },
          { label: '开始专注', onClick: () => callbacks().startFocus({ todoId: todo.id }) },
          {
            label: '删除待办',
            danger: true,
            onClick: () => void askConfirm(`确定删除待办「${name}」吗？`, { danger: true, okText: '删除' }).then((yes) => yes && callbacks().deleteTodo(todo)),
          },
        ])
      }
    >
      <span onClick={(e) => e.stopPropagation()} onKeyDown={(e) => e.stopPropagation()}>
        <TodoCheckbox
          checked={false}
          priority={normalizeTodoQuadrant(todo.quadrant)}
          aria-label={`完成待办：${name}`}
          onChange={() => callbacks().toggleTodo(todo)}
        />
      </span>
      <span className={styles.todoText}>
        <span className={styles.todoName}>{name}</span>
        {item.subNames.length > 0 ? <span className={styles.subText}>- {item.subNames.join(' / ')}</span> : null}
      </span>
      <span className={styles.markers}>
        {todo.repeat_type && String(todo.repeat_type).toLowerCase() !== 'none' ? <Icon icon="mdi:repeat" aria-label="重复" /> : null}
        {text(todo.reminders).trim() ? <Icon icon="mdi:bell-outline" aria-label="提醒" /> : null}
        {todo.linked_event_id ? <Icon icon="mdi:link-variant" aria-label="关联事件" /> : null}
        {item.dueLabel !== '无日期' || item.overdue ? <span className={styles.due}>{item.dueLabel}</span> : null}
      </span>
    </div>
  );
});

export function TodayPage({ model, selectedListId, planCompletionRecords, focusSessions, callbacks, now = Date.now() }: TodayPageProps) {
  const wide = useMediaQuery(WIDE_LAYOUT_QUERY);
  const area = useRef<HTMLDivElement>(null);
  const dashboard = useRef<HTMLDivElement>(null);
  const todoColumn = useRef<HTMLElement>(null);
  const sideColumn = useRef<HTMLElement>(null);
  const columns = useTodayColumns(wide, area, dashboard);
  const [selection, setSelection] = useState<TodaySelection | null>(null);
  const [menu, setMenu] = useState<Menu | null>(null);
  const [checkIn, setCheckIn] = useState<Row | null>(null);
  const [allPlans, setAllPlans] = useState(false);
  const [allEvents, setAllEvents] = useState(false);
  const [doneOpen, setDoneOpen] = useState(false);
  const overview = todayOverview(model);
  const openMenu = (e: React.MouseEvent, items: CardMenuItem[]) => {
    e.preventDefault();
    setMenu({ x: e.clientX, y: e.clientY, items });
  };
  const select = (kind: TodaySelection['kind'], id: unknown) => setSelection({ kind, id: text(id) });
  const latest = useRef(callbacks);
  latest.current = callbacks;
  const [rowHandlers] = useState<RowHandlers>(() => ({
    select: (kind, id) => setSelection({ kind, id: text(id) }),
    openMenu: (e, items) => {
      e.preventDefault();
      setMenu({ x: e.clientX, y: e.clientY, items });
    },
    callbacks: () => latest.current,
  }));
  // Only the todo rows in view are drawn once the lists are long.
  const todoSections = useMemo(
    (): WindowSection[] => [
      ...(model.overdueTodos.length > 0 ? [{ key: 'overdue', rowKeys: model.overdueTodos.map((i) => i.todo.id) }] : []),
      { key: 'pending', rowKeys: model.pendingTodos.map((i) => i.todo.id) },
    ],
    [model.overdueTodos, model.pendingTodos],
  );
  const win = useSectionWindow({ scroller: dashboard, sections: todoSections, headerEstimate: 30, rowEstimate: 50, gap: ROW_GAP });
  const todoRows = (section: number, items: TodayTodoItem[]) => (
    <div className={styles.list} role="list" style={win.bodyStyle(section)}>
      {win.rows(section, (row) => (
        <div role="listitem">
          <TodoRow item={items[row]} handlers={rowHandlers} />
        </div>
      ))}
    </div>
  );

  const createButton = (
    <button
      type="button"
      className={styles.createButton}
      data-guide="today-create"
      aria-haspopup="menu"
      onClick={(e) => {
        const position = createMenuPosition(e.currentTarget.getBoundingClientRect());
        setMenu({
          ...position,
          items: [
            { label: '新建待办', onClick: callbacks.createTodo },
            { label: '新建计划', onClick: callbacks.createPlan },
            { label: '新建事件', onClick: callbacks.createEvent },
          ],
        });
      }}
    >
      <Icon icon="mdi:plus" aria-hidden="true" />
      新建
    </button>
  );
  const filter = (
    <span data-guide="today-filter" className={styles.filter}>
      <Select
        aria-label="显示清单"
        value={selectedListId ?? ''}
        popupMatchSelectWidth={false}
        style={{ minWidth: 132 }}
        onChange={(value: string) => callbacks.selectList(value === '' ? null : value)}
        options={[{ value: '', label: '所有清单' }, ...model.taskLists.map((l) => ({ value: text(l.id), label: text(l.name) || '未命名清单' }))]}
      />
    </span>
  );

  const total = model.overdueTodos.length + model.pendingTodos.length;
  const todoSection = (
    <section className={styles.column} ref={todoColumn} aria-label="待办" data-windowed={win.windowed ? 'true' : undefined}>
      {model.overdueTodos.length > 0 ? (
        <>
          <h2 className={`${styles.heading} ${styles.danger}`} {...win.headerProps(0)}>
            <Icon icon="mdi:alert-circle-outline" aria-hidden="true" />
            已逾期 <span className={styles.count}>{model.overdueTodos.length} 项</span>
          </h2>
          {todoRows(0, model.overdueTodos)}
        </>
      ) : null}
      <h2 className={styles.heading} {...win.headerProps(todoSections.length - 1)}>
        今日待办 <span className={styles.count}>{model.pendingTodos.length} 项</span>
      </h2>
      {model.pendingTodos.length > 0 ? todoRows(todoSections.length - 1, model.pendingTodos) : null}
      {model.pendingTodos.length === 0 ? <p className={styles.empty}>今天没有待处理的待办</p> : null}
    </section>
  );

  const planRow = (item: TodayPlanItem) => {
    const { plan } = item;
    const percent = item.target > 0 ? Math.min(100, Math.round((item.completed / item.target) * 100)) : 0;
    const amount = item.target > 0 ? `${item.completed} / ${item.target}` : `${item.completed}`;
    return (
      <li
        key={text(plan.id)}
        className={styles.planRow}
        data-complete={item.complete ? 'true' : undefined}
        data-testid="today-plan"
        onContextMenu={(e) =>
          openMenu(e, [
            { label: '查看详情', onClick: () => select('plan', plan.id) },
            { label: '开始专注', onClick: () => callbacks.startFocus({ planId: text(plan.id) }) },
            { label: '编辑计划', onClick: () => item.listId && callbacks.openList(item.listId) },
          ])
        }
      >
        <span className={styles.planMain} aria-label={text(plan.name)} {...activate(() => select('plan', plan.id))}>
          <EventIcon icon={text(plan.icon)} fallback={PLAN_ICON_KEY} className={styles.planIcon} />
          <span className={styles.planText}>
            <span className={styles.todoName}>{text(plan.name)}</span>
            <span className={styles.subText}>
              {item.goalName} · {item.groupName} · {amount} {item.unit}
            </span>
            {item.target > 0 ? (
              <span className={styles.progress} role="progressbar" aria-valuenow={percent} aria-valuemin={0} aria-valuemax={100}>
                <span style={{ width: `${percent}%` }} />
              </span>
            ) : null}
          </span>
        </span>
        <button type="button" className={styles.plus} aria-label="添加计划记录" onClick={() => setCheckIn(plan)}>
          <Icon icon="mdi:plus" aria-hidden="true" />
        </button>
      </li>
    );
  };

  const doneCount = model.plans.filter((p) => p.complete).length;
  const plans = allPlans ? model.plans : model.plans.slice(0, VISIBLE_ROWS);
  const events = allEvents ? model.events : model.events.slice(0, VISIBLE_ROWS);
  const planSection = (
    <section className={styles.column} aria-label="计划与事件">
      <h2 className={styles.heading}>
        今日计划 <span className={styles.count}>{doneCount} / {model.plans.length}</span>
      </h2>
      {model.plans.length === 0 ? <p className={styles.empty}>今天没有需要执行的计划</p> : <ul className={styles.list}>{plans.map(planRow)}</ul>}
      {model.plans.length > VISIBLE_ROWS ? (
        <button type="button" className={styles.more} onClick={() => setAllPlans(!allPlans)}>
          {allPlans ? '收起' : `查看全部 ${model.plans.length} 项`}
        </button>
      ) : null}
      <h2 className={styles.heading}>
        今日事件 <span className={styles.count}>{model.completedEventCount} / {model.completedEventCount + model.events.length}</span>
      </h2>
      {model.events.length === 0 ? (
        <p className={styles.empty}>今天没有需要执行的事件</p>
      ) : (
        <div className={styles.tiles}>
          {events.map(({ event, lastRecordLabel }) => {
            const name = text(event.name);
            return (
              <div
                key={text(event.id)}
                className={styles.tile}
                style={{ '--tile': displayColor(event.color) } as CSSProperties}
                data-testid="today-event"
                onContextMenu={(e) =>
                  openMenu(e, [
                    { label: '查看详情', onClick: () => select('event', event.id) },
                    { label: '新增记录', onClick: () => callbacks.recordEvent(event) },
                    { label: '编辑事件', onClick: () => callbacks.editEvent(event) },
                    {
                      label: '删除事件',
                      danger: true,
                      onClick: () => void askConfirm(`确定删除事件「${name}」吗？`, { danger: true, okText: '删除' }).then((yes) => yes && callbacks.deleteEvent(event)),
                    },
                  ])
                }
              >
                <span className={styles.tileMain} aria-label={name} {...activate(() => select('event', event.id))}>
                  <EventIcon icon={text(event.icon)} fallback="📝" className={styles.tileIcon} />
                  <span className={styles.tileName}>{name}</span>
                  <span className={styles.tileLabel}>{lastRecordLabel}</span>
                </span>
                <button type="button" className={styles.tilePlus} aria-label={`记录${name}`} onClick={() => callbacks.recordEvent(event)}>
                  <Icon icon="mdi:plus" aria-hidden="true" />
                </button>
              </div>
            );
          })}
        </div>
      )}
      {model.events.length > VISIBLE_ROWS ? (
        <button type="button" className={styles.more} onClick={() => setAllEvents(!allEvents)}>
          {allEvents ? '收起' : `查看全部 ${model.events.length} 项事件`}
        </button>
      ) : null}
      <button type="button" className={styles.doneBar} aria-expanded={doneOpen} onClick={() => setDoneOpen(!doneOpen)}>
        <Icon icon="mdi:check-circle-outline" aria-hidden="true" />
        今天已完成 <strong>{model.completedCount}</strong> 项
        <Icon icon={doneOpen ? 'mdi:chevron-up' : 'mdi:chevron-down'} aria-hidden="true" className={styles.chevron} />
      </button>
      {doneOpen ? (
        <div className={styles.doneDetails}>
          <span>待办 {model.completedTodoCount}</span>
          <span>计划 {model.completedPlanCount}</span>
          <span>事件 {model.completedEventCount}</span>
        </div>
      ) : null}
    </section>
  );

  const ringLength = 2 * Math.PI * 34;
  const sideSection = (
    <aside className={`${styles.column} ${styles.side}`} ref={sideColumn} aria-label="今日概览">
      <div className={styles.card}>
        <h2 className={styles.heading}>今日概览</h2>
        <p className={styles.overviewLine}>{overview.heading}</p>
        <div className={styles.overview}>
          <svg width="84" height="84" viewBox="0 0 84 84" role="img" aria-label={`完成 ${overview.percent}%`}>
            <circle cx="42" cy="42" r="34" className={styles.ringTrack} />
            <circle
              cx="42"
              cy="42"
              r="34"
              className={styles.ringValue}
              strokeDasharray={`${(overview.percent / 100) * ringLength} ${ringLength}`}
              transform="rotate(-90 42 42)"
            />
            <text x="42" y="47" textAnchor="middle" className={styles.ringText}>{`${overview.percent}%`}</text>
          </svg>
          <dl className={styles.overviewCounts}>
            <div><dt>待办</dt><dd>{total}</dd></div>
            <div><dt>计划</dt><dd>{model.plans.length - doneCount}</dd></div>
            <div><dt>事件</dt><dd>{model.events.length}</dd></div>
          </dl>
        </div>
      </div>
      <div className={styles.card}>
        <h2 className={styles.heading}>
          重要日期 {model.countdowns.length > 0 ? <span className={styles.count}>未来 30 天</span> : null}
        </h2>
        {model.countdowns.length === 0 ? (
          <p className={styles.empty}>未来 30 天没有倒数日</p>
        ) : (
          <ul className={styles.list}>
            {model.countdowns.map((c) => {
              const listId = text(c.countdown.task_list_id);
              return (
                <li
                  key={text(c.countdown.id)}
                  className={styles.countdownRow}
                  style={{ '--accent': c.accent } as CSSProperties}
                  data-today={c.today ? 'true' : undefined}
                  data-testid="today-countdown"
                  aria-label={text(c.countdown.title)}
                  {...activate(() => select('countdown', c.countdown.id))}
                  onContextMenu={(e) =>
                    openMenu(e, [
                      { label: '查看详情', onClick: () => select('countdown', c.countdown.id) },
                      { label: '打开清单', onClick: () => callbacks.openList(listId) },
                      { label: '编辑倒数日', onClick: () => callbacks.openList(listId) },
                    ])
                  }
                >
                  <span className={styles.countdownDays}>
                    {c.today ? '今天' : <>{c.dayText.replace('天', '')}<small>天</small></>}
                  </span>
                  <span className={styles.todoText}>
                    <span className={styles.todoName}>{text(c.countdown.title)}</span>
                    <span className={styles.subText}>{c.dateText} · {c.listName}</span>
                  </span>
                  <span className={styles.relation}>{c.relationText}</span>
                </li>
              );
            })}
          </ul>
        )}
      </div>
      <div className={styles.card}>
        <h2 className={styles.heading}>专注</h2>
        <p className={styles.focusMinutes}>
          <strong>{model.focusMinutes}</strong> 分钟
        </p>
        <p className={styles.subText}>今日已完成 {model.focusCount} 次专注</p>
        <button type="button" className={styles.focusButton} onClick={callbacks.openFocusPage}>
          <Icon icon="mdi:timer-outline" aria-hidden="true" />
          进入专注
        </button>
      </div>
    </aside>
  );

  const resizer = (key: TodayRatioKey, label: string, column: RefObject<HTMLElement | null>) => (
    <div
      role="separator"
      aria-orientation="vertical"
      aria-label={label}
      className={styles.resizer}
      data-dragging={columns.dragging === key ? 'true' : undefined}
      data-window-drag="ignore"
      onMouseDown={(e) => columns.startDrag(key, column.current, e)}
    />
  );

  return (
    <div className={styles.page} data-testid="today-page">
      <PageHeader
        title="今天"
        subtitle={longDateLine(now)}
        actions={
          <>
            {filter}
            {createButton}
          </>
        }
      />
      <div
        className={styles.dashboard}
        ref={dashboard}
        data-layout={wide ? 'wide' : 'narrow'}
        style={wide ? { gridTemplateColumns: columns.dashboardColumns } : undefined}
      >
        <div className={styles.actionArea} ref={area} style={wide ? { gridTemplateColumns: columns.areaColumns } : undefined}>
          {todoSection}
          {wide ? resizer('todayTodoRatio', '调整待办列宽度', todoColumn) : null}
          {planSection}
        </div>
        {wide ? resizer('todaySideRatio', '调整概览列宽度', sideColumn) : null}
        {sideSection}
      </div>
      {selection ? (
        <DetailDrawer label={DETAIL_LABELS[selection.kind]} onClose={() => setSelection(null)}>
          {callbacks.renderDetail(selection, () => setSelection(null))}
        </DetailDrawer>
      ) : null}
      {menu ? <CardContextMenu x={menu.x} y={menu.y} items={menu.items} onClose={() => setMenu(null)} /> : null}
      {checkIn ? (
        <PlanRecordCreateDialog
          plan={{ ...checkIn, id: text(checkIn.id) }}
          records={planCompletionRecords as RecordLike[]}
          focusSessions={focusSessions as (Row & { id: string })[]}
          onClose={() => setCheckIn(null)}
          onSave={(amount, session) => callbacks.checkInPlan(checkIn, amount, session)}
          onCreateSession={callbacks.saveFocusSession}
        />
      ) : null}
    </div>
  );
}
