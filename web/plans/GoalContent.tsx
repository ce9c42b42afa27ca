// The goal page of a goal list: the overview card, the plan groups as columns with their plans,
// check-in, the menus, the goal editor and the plan detail pane over the page.
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { Button, Input, InputNumber, Modal } from 'antd';
import { askConfirm, CardContextMenu, DateField, DetailDrawer, type CardMenuItem, EditorDialog, EditorHeader, Icon, loadUiPrefs, saveUiPrefs, SliderTabSwitch, useDismiss } from '../ui';
import { ListHeader } from '../todos';
import { LinkedFocusControl, type FocusSession } from '../events';
import { localDayNumber, localMidnight } from '../core/calendar_days';
import { goalOverallProgress, planProgress, todayYmd } from './plan_engine';
import { planFocusSessions, planFocusTarget } from './plan_detail';
import { recordTypeBadge, planRecordType, type RecordLike } from './plan_model';
import {
  anchoredMenuPosition, checkInAmount, dotDate, finishedPlanCount, formatCompact, goalDatesText, goalHeaderSubtitle, goalRemainingText, groupColumn,
  nextPlanSortOrder, planDateText, planUnit, dayOfKey, type GroupColumnModel,
} from './goal_page';
import { getRepeatSettingDescription } from './plan_model';
import { PlanEditModal } from './PlanEditModal';
import { PlanDetailPane } from './PlanDetailPane';
import styles from './GoalContent.module.css';

type Row = Record<string, unknown> & { id: string };

export interface GoalContentActions {
  saveGoal(goal: Row): void;
  createPlanGroup(listId: string, name: string): void;
  renamePlanGroup(group: Row, name: string): void;
  deletePlanGroup(group: Row): void;
  savePlan(plan: Row): void;
  deletePlan(plan: Row): void;
  setPlanCompleted(plan: Row, done: boolean): void;
  checkInPlan(plan: Row, amount: number, focusSessionId: string | null): void;
  updatePlanCompletionRecord(record: Row, amount: number, dayTime: number, focusSessionId: string | null): void;
  deletePlanCompletionRecord(record: Row): void;
  saveFocusSession(session: FocusSession): void | Promise<void>;
  startFocus(plan: Row): void;
}

export interface GoalContentProps {
  list: Row & { name?: string };
  goal: Row | null;
  planGroups: readonly Row[];
  plans: readonly Row[];
  completionRecords: readonly Row[];
  focusSessions: readonly Row[];
  /** The events and todos a plan may link to. */
  linkTargets: { events: readonly Row[]; todos: readonly Row[] };
  actions: GoalContentActions;
  now?: number;
}

export type GoalDisplayMode = 'standard' | 'compact';

function useGoalDisplayMode(): [GoalDisplayMode, (mode: GoalDisplayMode) => void] {
  const [mode, setMode] = useState<GoalDisplayMode>(() => (loadUiPrefs().goalDisplayMode === 'compact' ? 'compact' : 'standard'));
  return [
    mode,
    (next) => {
      setMode(next);
      saveUiPrefs({ goalDisplayMode: next });
    },
  ];
}

// ---- small dialogs ----

/** Asks for a name ("添加计划组", "重命名计划组"); acts only on a changed, non-empty one. */
export function NameDialog({ title, label, initial = '', onClose, onSubmit }: { title: string; label: string; initial?: string; onClose(): void; onSubmit(name: string): void }) {
  const [name, setName] = useState(initial);
  const submit = () => {
    const trimmed = name.trim();
    if (trimmed && trimmed !== initial.trim()) onSubmit(trimmed);
    onClose();
  };
  return (
    <Modal open title={title} centered width={380} okText="确定" cancelText="取消" onCancel={onClose} onOk={submit} destroyOnHidden>
      <Input autoFocus aria-label={label} placeholder={label} value={name} maxLength={40} onChange={(e) => setName(e.target.value)} onPressEnter={submit} />
    </Modal>
  );
}

export interface AnchoredMenuItem {
  label: string;
  danger?: boolean;
  onClick(): void;
}

/** A menu under its button, right-aligned, 4 px below, kept 8 px inside the window (above the button without room below). */
export function AnchoredMenu({ anchor, items, onClose, guide }: { anchor: HTMLElement; items: readonly AnchoredMenuItem[]; onClose(): void; guide?: string }) {
  const menu = useRef<HTMLDivElement>(null);
  const [pos, setPos] = useState<{ left: number; top: number } | null>(null);
  const { zIndex } = useDismiss(true, menu, onClose);
  useLayoutEffect(() => {
    const el = menu.current;
    if (!el) return;
    setPos(anchoredMenuPosition(anchor.getBoundingClientRect(), { width: el.offsetWidth, height: el.offsetHeight }, { width: window.innerWidth, height: window.innerHeight }));
  }, [anchor]);
  return (
    <div
      ref={menu}
      role="menu"
      className={styles.menu}
      data-guide={guide}
      style={{ zIndex, left: pos?.left ?? 0, top: pos?.top ?? 0, visibility: pos ? 'visible' : 'hidden' }}
    >
      {items.map((item) => (
        <button
          key={item.label}
          type="button"
          role="menuitem"
          className={styles.menuItem}
          data-danger={item.danger ? 'true' : undefined}
          onClick={() => {
            onClose();
            item.onClick();
          }}
        >
          {item.label}
        </button>
      ))}
    </div>
  );
}

// ---- goal editor ----

const dayKeyOfMs = (value: unknown): string => {
  const text = dotDate(value);
  return text ? text.replaceAll('.', '-') : '';
};
const midnightOfKey = (key: string): number | null => {
  const day = dayOfKey(key);
  return day ? localMidnight(localDayNumber(new Date(day.y, day.m - 1, day.d).getTime())) : null;
};

export function GoalEditModal({ goal, onClose, onSave }: { goal: Row; onClose(): void; onSave(goal: Row): void }) {
  const [title, setTitle] = useState(String(goal.title ?? ''));
  const [encouragement, setEncouragement] = useState(String(goal.encouragement ?? ''));
  const [start, setStart] = useState(dayKeyOfMs(goal.start_date));
  const [end, setEnd] = useState(Number(goal.end_date) > 0 ? dayKeyOfMs(goal.end_date) : '');
  const save = () => {
    if (!title.trim()) return;
    onSave({
      ...goal,
      title: title.trim(),
      encouragement: encouragement.trim(),
      start_date: midnightOfKey(start) ?? goal.start_date,
      end_date: midnightOfKey(end) ?? 0,
    });
    onClose();
  };
  return (
    <EditorDialog label="编辑目标" onCancel={onClose} width={440}>
      <EditorHeader title="编辑目标" onClose={onClose} onSave={save} saveDisabled={!title.trim()} />
      <div className={styles.form}>
        <h4 className={styles.formSection}>基本信息</h4>
        <label className={styles.field}>
          <span>目标标题 *</span>
          <Input autoFocus placeholder="输入目标标题" value={title} maxLength={60} onChange={(e) => setTitle(e.target.value)} />
        </label>
        <label className={styles.field}>
          <span>鼓励语</span>
          <Input placeholder="给自己一句话" value={encouragement} maxLength={80} onChange={(e) => setEncouragement(e.target.value)} />
        </label>
        <h4 className={styles.formSection}>起止日期</h4>
        <div className={styles.field}>
          <span>开始日期</span>
          <DateField aria-label="开始日期" value={start} onChange={setStart} placeholder="选择日期" />
        </div>
        <div className={styles.field}>
          <span>结束日期</span>
          <div className={styles.inline}>
            <DateField aria-label="结束日期" value={end} onChange={setEnd} placeholder="选择日期" />
            {end ? (
              <Button onClick={() => setEnd('')}>清空</Button>
            ) : null}
          </div>
        </div>
        <footer className={styles.footer}>
          <Button onClick={onClose}>取消</Button>
          <Button type="primary" disabled={!title.trim()} onClick={save}>
            保存
          </Button>
        </footer>
      </div>
    </EditorDialog>
  );
}

// ---- check-in ----

export interface PlanRecordCreateDialogProps {
  plan: Row;
  records: readonly RecordLike[];
  focusSessions: readonly Row[];
  onClose(): void;
  onSave(amount: number, focusSessionId: string | null): void;
  onCreateSession(session: FocusSession): void | Promise<void>;
  now?: number;
}

export function PlanRecordCreateDialog({ plan, records, focusSessions, onClose, onSave, onCreateSession, now = Date.now() }: PlanRecordCreateDialogProps) {
  const ask = checkInAmount(plan);
  const [amount, setAmount] = useState<number | null>(ask.amount);
  const [session, setSession] = useState<string | null>(null);
  const unit = planUnit(plan);
  const target = planFocusTarget(plan);
  const taken = useMemo(
    () => new Set(records.filter((r) => String(r.plan_id) === plan.id && r.focus_session_id && String(r.status ?? 'active') === 'active').map((r) => String(r.focus_session_id))),
    [records, plan.id],
  );
  const sessions = useMemo(() => planFocusSessions(plan, focusSessions) as unknown as FocusSession[], [plan, focusSessions]);
  const valid = typeof amount === 'number' && amount > 0;
  return (
    <EditorDialog label="记录计划" onCancel={onClose} width={400}>
      <div className={styles.form}>
        <h3 className={styles.dialogTitle}>记录计划</h3>
        <p className={styles.dialogSub}>{String(plan.name ?? '')}</p>
        {ask.asks ? (
          <label className={styles.field}>
            <span>完成量{unit ? `（${unit}）` : ''}</span>
            <InputNumber aria-label="完成量" min={0} step={ask.step} value={amount} onChange={(v) => setAmount(typeof v === 'number' ? v : null)} style={{ width: '100%' }} />
          </label>
        ) : (
          <p className={styles.question}>确认添加一次计划记录？</p>
        )}
        <div className={styles.field}>
          <span>关联专注</span>
          <LinkedFocusControl
            sessions={sessions}
            entityType={target.entityType}
            entityId={target.entityId}
            entityName={String(plan.name ?? '')}
            anchorMs={now}
            takenIds={taken}
            value={session}
            onChange={setSession}
            onCreateSession={onCreateSession}
          />
        </div>
        <footer className={styles.footer}>
          <Button onClick={onClose}>取消</Button>
          <Button
            type="primary"
            disabled={!valid}
            onClick={() => {
              if (!valid) return;
              onSave(amount, session);
              onClose();
            }}
          >
            保存记录
          </Button>
        </footer>
      </div>
    </EditorDialog>
  );
}

export function CheckInAction({ plan, onCheckIn }: { plan: Row; onCheckIn(): void }) {
  const quantified = planRecordType(plan) === 'QUANTIFIED';
  const label = quantified ? '输入完成量' : '打卡';
  return (
    <button
      type="button"
      className={styles.checkIn}
      aria-label={`${label}：${String(plan.name ?? '')}`}
      title={label}
      onClick={(e) => {
        e.stopPropagation();
        onCheckIn();
      }}
      onDoubleClick={(e) => e.stopPropagation()}
    >
      <Icon icon={quantified ? 'mdi:note-edit-outline' : 'mdi:check'} width={16} height={16} />
      <span>{label}</span>
    </button>
  );
}

// ---- overview ----

/** A circular gauge of radius 34 in an 84 × 84 drawing. */
function ProgressRing({ ratio }: { ratio: number }) {
  const r = 34;
  const c = 2 * Math.PI * r;
  const share = Math.min(1, Math.max(0, ratio));
  return (
    <svg className={styles.ring} viewBox="0 0 84 84" width={84} height={84} role="img" aria-label={`目标进度 ${Math.round(share * 100)}%`}>
      <circle cx={42} cy={42} r={r} className={styles.ringTrack} />
      <circle cx={42} cy={42} r={r} className={styles.ringValue} strokeDasharray={`${c * share} ${c}`} transform="rotate(-90 42 42)" />
      <text x={42} y={47} textAnchor="middle" className={styles.ringText}>
        {Math.round(share * 100)}%
      </text>
    </svg>
  );
}

export function OverviewCard({ list, goal, plans, now, onEdit }: { list: Row & { name?: string }; goal: Row | null; plans: readonly Row[]; now: number; onEdit(): void }) {
  const [menu, setMenu] = useState<HTMLElement | null>(null);
  if (!goal) {
    return (
      <section className={styles.overview} data-testid="goal-overview">
        <div className={styles.overviewText}>
          <span className={styles.overviewLabel}>目标</span>
          <strong className={styles.overviewTitle}>{String(list.name ?? '')}</strong>
          <span className={styles.muted}>该清单还没有目标数据，同步后自动展示。</span>
        </div>
      </section>
    );
  }
  const today = todayYmd(now);
  const encouragement = String(goal.encouragement ?? '').trim();
  return (
    <section className={styles.overview} data-testid="goal-overview">
      <div className={styles.overviewText}>
        <span className={styles.overviewLabel}>目标</span>
        <strong className={styles.overviewTitle}>{String(goal.title ?? '')}</strong>
        {encouragement ? <span className={styles.encouragement}>{encouragement}</span> : null}
        <span className={styles.muted}>{goalDatesText(goal)}</span>
        <span className={styles.remaining}>{goalRemainingText(goal, now)}</span>
      </div>
      <div className={styles.overviewGauge}>
        <ProgressRing ratio={goalOverallProgress(goal, plans, today)} />
        <span className={styles.muted}>
          计划 {finishedPlanCount(plans, today)}/{plans.length} 已完成
        </span>
      </div>
      <button type="button" className={styles.more} aria-label="更多" title="更多" data-guide="goal-menu" onClick={(e) => setMenu(menu ? null : e.currentTarget)}>
        <Icon icon="mdi:dots-horizontal" width={18} height={18} />
      </button>
      {menu ? <AnchoredMenu anchor={menu} guide="goal-menu-content" items={[{ label: '编辑目标', onClick: onEdit }]} onClose={() => setMenu(null)} /> : null}
    </section>
  );
}

// ---- plan rows ----

interface PlanRowProps {
  plan: Row;
  goal: Row | null;
  label: string | null;
  selected: boolean;
  today: ReturnType<typeof todayYmd>;
  onOpen(): void;
  onEdit(): void;
  onCheckIn(): void;
  onMenu(x: number, y: number): void;
}

function amountText(plan: Row, goal: Row | null, today: ReturnType<typeof todayYmd>) {
  const progress = planProgress(plan, goal, today);
  return { progress, done: formatCompact(progress.completed), target: progress.target > 0 ? formatCompact(progress.target) : null, unit: planUnit(plan) };
}

function rowHandlers({ onOpen, onEdit, onMenu }: Pick<PlanRowProps, 'onOpen' | 'onEdit' | 'onMenu'>) {
  return {
    role: 'button' as const,
    tabIndex: 0,
    onClick: onOpen,
    onDoubleClick: onEdit,
    onKeyDown: (e: React.KeyboardEvent) => {
      if (e.key === 'Enter') onOpen();
    },
    onContextMenu: (e: React.MouseEvent) => {
      e.preventDefault();
      onMenu(e.clientX, e.clientY);
    },
  };
}

export function PlanItem(props: PlanRowProps) {
  const { plan, goal, label, selected, today, onCheckIn } = props;
  const { progress, done, target, unit } = amountText(plan, goal, today);
  const repeat = getRepeatSettingDescription(plan);
  return (
    <div className={styles.planItem} data-selected={selected ? 'true' : undefined} data-plan-id={plan.id} {...rowHandlers(props)}>
      <span className={styles.planBar} style={{ width: `${Math.round(Math.min(1, progress.ratio) * 100)}%` }} aria-hidden="true" />
      <div className={styles.planMain}>
        <div className={styles.planLine}>
          <strong className={styles.planName}>{String(plan.name ?? '')}</strong>
          <span className={styles.badge}>{recordTypeBadge(plan.record_type)}</span>
          {label ? <span className={styles.sectionLabel}>{label}</span> : null}
        </div>
        <span className={styles.planAmount}>
          已完成 {done}
          {target ? ` / 目标 ${target}` : ''} {unit}
        </span>
        <span className={styles.planDates}>
          {planDateText(plan, today)}
          {repeat !== '不重复' ? ` · ${repeat}` : ''}
        </span>
      </div>
      {label ? null : <CheckInAction plan={plan} onCheckIn={onCheckIn} />}
    </div>
  );
}

export function CompactPlanItem(props: PlanRowProps) {
  const { plan, goal, label, selected, today, onCheckIn } = props;
  const { progress, done, target, unit } = amountText(plan, goal, today);
  return (
    <div className={styles.compactItem} data-selected={selected ? 'true' : undefined} data-plan-id={plan.id} {...rowHandlers(props)}>
      <div className={styles.planMain}>
        <div className={styles.planLine}>
          <strong className={styles.planName}>{String(plan.name ?? '')}</strong>
          <span className={styles.badge}>{recordTypeBadge(plan.record_type)}</span>
          {label ? <span className={styles.sectionLabel}>{label}</span> : null}
        </div>
        <span className={styles.planDates}>
          {planDateText(plan, today)} · {done}
          {target ? ` / ${target}` : ''} {unit}
        </span>
        <span className={styles.thinBar}>
          <span style={{ width: `${Math.round(Math.min(1, progress.ratio) * 100)}%` }} />
        </span>
      </div>
      {label ? null : <CheckInAction plan={plan} onCheckIn={onCheckIn} />}
    </div>
  );
}

// ---- columns ----

interface GroupColumnProps {
  column: GroupColumnModel<Row>;
  mode: GoalDisplayMode;
  goal: Row | null;
  selectedPlanId: string | null;
  today: ReturnType<typeof todayYmd>;
  collapsed: boolean;
  showDone: boolean;
  onToggleCollapsed(): void;
  onToggleDone(): void;
  onAddPlan(): void;
  onRename(): void;
  onDelete(): void;
  row(plan: Row): Omit<PlanRowProps, 'goal' | 'label' | 'today' | 'plan'>;
}

export function GroupColumn(props: GroupColumnProps) {
  const { column, mode, goal, today, collapsed, showDone } = props;
  const [menu, setMenu] = useState<HTMLElement | null>(null);
  const name = String(column.group.name ?? '');
  const total = column.inProgress.length + column.done.length;
  const PlanRow = mode === 'compact' ? CompactPlanItem : PlanItem;
  const draw = (plan: Row) => <PlanRow key={plan.id} plan={plan} goal={goal} label={column.labels.get(plan.id) ?? null} today={today} {...props.row(plan)} />;
  return (
    <section className={styles.column} data-testid="plan-group" aria-label={name}>
      <header className={styles.columnHead}>
        <div className={styles.columnTitle}>
          {mode === 'standard' ? <span className={styles.kr}>KR {column.index + 1}</span> : null}
          <strong>{name}</strong>
        </div>
        <div className={styles.columnActions}>
          <button type="button" className="icon-button" aria-label="添加计划" title="添加计划" onClick={props.onAddPlan}>
            <Icon icon="mdi:plus" width={16} height={16} />
          </button>
          <button type="button" className="icon-button" aria-label="计划组操作" title="计划组操作" onClick={(e) => setMenu(menu ? null : e.currentTarget)}>
            <Icon icon="mdi:dots-horizontal" width={16} height={16} />
          </button>
          <button type="button" className="icon-button" aria-label={collapsed ? '展开' : '折叠'} title={collapsed ? '展开' : '折叠'} onClick={props.onToggleCollapsed}>
            <Icon icon={collapsed ? 'mdi:chevron-down' : 'mdi:chevron-up'} width={16} height={16} />
          </button>
        </div>
        <span className={styles.columnStats}>
          {mode === 'standard' ? `${column.inProgress.length} 进行中 · ${column.done.length} 已完成` : `${total} 计划 · ${column.done.length} 已完成`}
        </span>
        <span className={styles.doneBar}>
          <span style={{ width: `${Math.round(column.doneShare * 100)}%` }} />
        </span>
      </header>
      {menu ? (
        <AnchoredMenu
          anchor={menu}
          onClose={() => setMenu(null)}
          items={[
            { label: '重命名', onClick: props.onRename },
            { label: '添加计划', onClick: props.onAddPlan },
            { label: '删除计划组', danger: true, onClick: props.onDelete },
          ]}
        />
      ) : null}
      {collapsed ? null : (
        <div className={styles.columnBody}>
          {total === 0 ? (
            <button type="button" className={styles.addFirst} onClick={props.onAddPlan}>
              {mode === 'standard' ? '添加第一个计划' : '添加计划'}
            </button>
          ) : mode === 'compact' ? (
            [...column.inProgress, ...column.done].map(draw)
          ) : (
            <>
              {column.inProgress.map(draw)}
              {column.done.length ? (
                <button type="button" className={styles.doneToggle} aria-expanded={showDone} onClick={props.onToggleDone}>
                  已完成计划（{column.done.length}）
                </button>
              ) : null}
              {showDone ? column.done.map(draw) : null}
            </>
          )}
        </div>
      )}
    </section>
  );
}

// ---- the page ----

type Editing = { plan: Row | null; groupId: string } | null;

export function GoalContent(props: GoalContentProps) {
  const { list, goal, planGroups, plans, completionRecords, focusSessions, linkTargets, actions } = props;
  const now = props.now ?? Date.now();
  const today = todayYmd(now);
  const [mode, setMode] = useGoalDisplayMode();
  const [collapsed, setCollapsed] = useState<Record<string, boolean>>({});
  const [showDone, setShowDone] = useState<Record<string, boolean>>({});
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [editing, setEditing] = useState<Editing>(null);
  const [editingGoal, setEditingGoal] = useState(false);
  const [naming, setNaming] = useState<{ group: Row | null } | null>(null);
  const [checkIn, setCheckIn] = useState<Row | null>(null);
  const [menu, setMenu] = useState<{ plan: Row; x: number; y: number } | null>(null);

  const groups = useMemo(() => [...planGroups].sort((a, b) => Number(a.sort_order ?? 0) - Number(b.sort_order ?? 0)), [planGroups]);
  // `today` is a new object each render; its fields change only with the day.
  const { y, m, d } = today;
  const columns = useMemo(
    () => groups.map((g, i) => groupColumn(g, i, plans, completionRecords, { y, m, d })),
    [groups, plans, completionRecords, y, m, d],
  );
  const selected = plans.find((p) => p.id === selectedId) ?? null;
  useEffect(() => setSelectedId(null), [list.id]);
  useEffect(() => {
    if (selectedId && !selected) setSelectedId(null);
  }, [selectedId, selected]);

  const deletePlan = async (plan: Row) => {
    if (await askConfirm(`确定删除计划「${String(plan.name ?? '')}」吗？`, { danger: true, okText: '删除', cancelText: '取消' })) {
      actions.deletePlan(plan);
      if (selectedId === plan.id) setSelectedId(null);
    }
  };
  const deleteGroup = async (group: Row) => {
    if (await askConfirm(`确定删除计划组「${String(group.name ?? '')}」吗？组内计划会一并删除。`, { danger: true, okText: '删除', cancelText: '取消' })) {
      actions.deletePlanGroup(group);
    }
  };
  const planMenu = (plan: Row): CardMenuItem[] => {
    const others = groups.filter((g) => g.id !== String(plan.plan_group_id));
    return [
      { label: '编辑', onClick: () => setEditing({ plan, groupId: String(plan.plan_group_id) }) },
      { label: '开始专注', onClick: () => actions.startFocus(plan) },
      ...(others.length
        ? [{
            label: '移动到',
            submenu: others.map((g) => ({
              label: String(g.name ?? ''),
              onClick: () => actions.savePlan({ ...plan, plan_group_id: g.id, sort_order: nextPlanSortOrder(plans, g.id) }),
            })),
          }]
        : []),
      { label: '删除', danger: true, onClick: () => void deletePlan(plan) },
    ];
  };
  const planCount = plans.length;
  const onOpenPane = (plan: Row) => setSelectedId(plan.id);

  return (
    <div className={styles.page} data-testid="goal-content">
      <ListHeader
        title={String(list.name ?? '')}
        subtitle={goalHeaderSubtitle(groups.length, planCount)}
        actions={
          <div className={styles.headerActions}>
            <SliderTabSwitch<GoalDisplayMode>
              options={[
                { value: 'standard', label: <span title="标准模式">标准</span> },
                { value: 'compact', label: <span title="简洁模式">简洁</span> },
              ]}
              value={mode}
              onChange={setMode}
              ariaLabel="计划显示模式"
              size="small"
            />
            <Button onClick={() => setNaming({ group: null })}>添加计划组</Button>
          </div>
        }
      />
      <div className={styles.scroll}>
        <OverviewCard list={list} goal={goal} plans={plans} now={now} onEdit={() => setEditingGoal(true)} />
        <div className={styles.columns} data-mode={mode}>
          {columns.map((column) => {
            const id = String(column.group.id);
            return (
              <GroupColumn
                key={id}
                column={column}
                mode={mode}
                goal={goal}
                today={today}
                selectedPlanId={selectedId}
                collapsed={collapsed[id] === true}
                showDone={showDone[id] === true}
                onToggleCollapsed={() => setCollapsed((c) => ({ ...c, [id]: !c[id] }))}
                onToggleDone={() => setShowDone((c) => ({ ...c, [id]: !c[id] }))}
                onAddPlan={() => setEditing({ plan: null, groupId: id })}
                onRename={() => setNaming({ group: column.group })}
                onDelete={() => void deleteGroup(column.group)}
                row={(plan) => ({
                  selected: selectedId === plan.id,
                  onOpen: () => onOpenPane(plan),
                  onEdit: () => setEditing({ plan, groupId: String(plan.plan_group_id) }),
                  onCheckIn: () => setCheckIn(plan),
                  onMenu: (x, y) => setMenu({ plan, x, y }),
                })}
              />
            );
          })}
        </div>
      </div>
      {menu ? <CardContextMenu x={menu.x} y={menu.y} items={planMenu(menu.plan)} onClose={() => setMenu(null)} /> : null}
      {selected ? (
        <DetailDrawer label="计划详情" onClose={() => setSelectedId(null)}>
          <PlanDetailPane
            plan={selected}
            goal={goal}
            records={completionRecords}
            focusSessions={focusSessions}
            onClose={() => setSelectedId(null)}
            onEdit={() => setEditing({ plan: selected, groupId: String(selected.plan_group_id) })}
            onDelete={() => {
              actions.deletePlan(selected);
              setSelectedId(null);
            }}
            onUpdateRecord={actions.updatePlanCompletionRecord}
            onDeleteRecord={actions.deletePlanCompletionRecord}
            onCreateSession={actions.saveFocusSession}
            now={props.now}
          />
        </DetailDrawer>
      ) : null}
      {editing ? (
        <PlanEditModal
          planGroups={groups}
          events={linkTargets.events}
          todos={linkTargets.todos}
          initialGroupId={editing.groupId}
          plan={editing.plan}
          onClose={() => setEditing(null)}
          onSave={(plan) => {
            const isNew = !editing.plan;
            actions.savePlan(isNew ? { ...plan, sort_order: nextPlanSortOrder(plans, String(plan.plan_group_id)) } : plan);
          }}
        />
      ) : null}
      {editingGoal && goal ? <GoalEditModal goal={goal} onClose={() => setEditingGoal(false)} onSave={actions.saveGoal} /> : null}
      {naming ? (
        <NameDialog
          title={naming.group ? '重命名计划组' : '添加计划组'}
          label="计划组名称"
          initial={naming.group ? String(naming.group.name ?? '') : ''}
          onClose={() => setNaming(null)}
          onSubmit={(name) => (naming.group ? actions.renamePlanGroup(naming.group, name) : actions.createPlanGroup(list.id, name))}
        />
      ) : null}
      {checkIn ? (
        <PlanRecordCreateDialog
          plan={checkIn}
          records={completionRecords}
          focusSessions={focusSessions}
          onClose={() => setCheckIn(null)}
          onSave={(amount, session) => actions.checkInPlan(checkIn, amount, session)}
          onCreateSession={actions.saveFocusSession}
          now={now}
        />
      ) : null}
    </div>
  );
}

