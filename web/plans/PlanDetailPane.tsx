// The detail pane of one plan: done against planned and total, lead or lag, the date range, and
// five sections under a tab row that follows the scrolling (history with record edits, method,
// month calendars, daily amounts, focus data).
import { useEffect, useEffectEvent, useLayoutEffect, useMemo, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { Button, InputNumber, Modal } from 'antd';
import { askConfirm, DateField, Icon, PLAN_ICON_KEY, SliderTabSwitch } from '../ui';
import { ExecutionCalendarLegend, ExecutionMonthCalendar } from '../todos';
import {
  FocusRecordDetailPopup, FocusRecordListDialog, LinkedFocusControl, PaneFrame, formatSessionSummary, type FocusSession,
} from '../events';
import { dayNumber, fromDayNumber, isoWeekday, localMidnight, mondayOf, ymdKey, type Ymd } from '../core/calendar_days';
import { calculatePlanDetailUiState, calculatePlanFocusSummary, formatFocusStatsDuration, planFocusSessions, planFocusTarget } from './plan_detail';
import { getLastCycleText, todayYmd } from './plan_engine';
import { formatCompletionAmount, PLAN_DETAIL_TAB_TITLES, recordTypeBadge, type RecordLike } from './plan_model';
import { dayOfKey, planUnit } from './goal_page';
import styles from './PlanDetailPane.module.css';

type Row = Record<string, unknown> & { id: string };

export const PLAN_DETAIL_TAB_KEYS = ['history', 'method', 'month', 'status', 'focus'] as const;
export type PlanDetailTabKey = (typeof PLAN_DETAIL_TAB_KEYS)[number];
const WEEKDAY_NAMES = ['周一', '周二', '周三', '周四', '周五', '周六', '周日'];
const pad = (n: number) => String(n).padStart(2, '0');

export interface PlanDetailPaneProps {
  plan: Row;
  goal: Row | null;
  records: readonly Row[];
  focusSessions: readonly Row[];
  onClose(): void;
  onEdit(): void;
  onDelete(): void;
  onUpdateRecord(record: Row, amount: number, dayTime: number, focusSessionId: string | null): void;
  onDeleteRecord(record: Row): void;
  onCreateSession?(session: FocusSession): void | Promise<void>;
  now?: number;
}

// ---- header ----

function StatisticItem({ label, value, color }: { label: string; value: string; color: string }) {
  return (
    <div className={styles.stat}>
      <span className={styles.statLabel}>
        <i className={styles.dot} style={{ background: color }} />
        {label}
      </span>
      <strong className={styles.statValue}>{value}</strong>
    </div>
  );
}

/** The half-circle gauge of a 270 × 150 drawing, with the date block under it. */
export function CircularProgressWithTimeline({ progress, children }: { progress: number; children?: ReactNode }) {
  const r = Math.min(270 * 0.39, 150 * 0.82);
  const cx = 135;
  const cy = r + 7;
  const share = Math.min(1, Math.max(0, progress));
  const angle = Math.PI * (1 - share);
  const end = { x: cx + r * Math.cos(angle), y: cy - r * Math.sin(angle) };
  const track = `M ${cx - r} ${cy} A ${r} ${r} 0 0 1 ${cx + r} ${cy}`;
  const value = `M ${cx - r} ${cy} A ${r} ${r} 0 0 1 ${end.x} ${end.y}`;
  return (
    <div className={styles.gauge}>
      <svg viewBox="0 0 270 150" width={270} height={150} role="img" aria-label={`完成进度 ${(share * 100).toFixed(1)}%`}>
        <path d={track} className={styles.gaugeTrack} strokeWidth={14} fill="none" strokeLinecap="round" />
        {share > 0 ? <path d={value} className={styles.gaugeValue} strokeWidth={14} fill="none" strokeLinecap="round" /> : null}
        {share > 0 ? (
          <g>
            <circle cx={end.x} cy={end.y} r={12} className={styles.knobOuter} />
            <circle cx={end.x} cy={end.y} r={7.2} className={styles.knobMid} />
            <circle cx={end.x} cy={end.y} r={3} className={styles.knobInner} />
          </g>
        ) : null}
        <text x={cx} y={cy - 18} textAnchor="middle" className={styles.gaugeText}>
          {(share * 100).toFixed(1)}
          <tspan className={styles.gaugeUnit}>%</tspan>
        </text>
      </svg>
      {children}
    </div>
  );
}

interface RangeInfo {
  hasDateRange: boolean;
  totalDays: number;
  daysPassed: number;
  daysRemaining: number;
  timeProgressPercent: number;
}

export function DateRangeTimeline({ start, end, share }: { start: Ymd; end: Ymd; share: number }) {
  const clamped = Math.min(1, Math.max(0, share));
  return (
    <div className={styles.timeline}>
      <span className={styles.tlSide}>
        <small>
          {start.m}月 {start.y}年
        </small>
        <b>{start.d}</b>
      </span>
      <span className={styles.tlBar}>
        <span className={styles.tlFill} style={{ width: `${clamped * 100}%` }} />
        <span className={styles.tlMarker} style={{ left: 74 * clamped }} />
      </span>
      <span className={styles.tlSide}>
        <small>
          {end.m}月 {end.y}年
        </small>
        <b>{end.d}</b>
      </span>
    </div>
  );
}

export function DateRangeInfoBox({ info }: { info: RangeInfo }) {
  return (
    <div className={styles.bubble}>
      <span>
        第{info.daysPassed}天,{Math.round(info.timeProgressPercent * 100)}%
      </span>
      <span>
        共{info.totalDays}天，剩余{info.daysRemaining}天
      </span>
    </div>
  );
}

export function ProgressExplanationDialog({ lag, onClose }: { lag: boolean; onClose(): void }) {
  const term = lag ? '拖慢量' : '超前量';
  const lines = lag
    ? ['拖慢量 = 截至上周期计划完成量 - 截至上周期实际完成量', '拖慢量 = 本周期计划完成量 - 本周期实际完成量']
    : ['超前量 = 截至上周期实际完成量 - 截至上周期计划完成量', '超前量 = 本周期实际完成量 - 本周期计划完成量'];
  return (
    <Modal open centered width={420} title={`${term}计算说明`} onCancel={onClose} footer={<Button type="primary" onClick={onClose}>知道了</Button>} zIndex={1100}>
      <div className={styles.explain}>
        <p>1.如果本周期还没有完成，则:</p>
        <p>{lines[0]}</p>
        <p>&nbsp;</p>
        <p>2.如果本周期全部完成或超额完成，则:</p>
        <p>{lines[1]}</p>
      </div>
    </Modal>
  );
}

export function MotivationSection({ ui, unit, today }: { ui: ReturnType<typeof calculatePlanDetailUiState>; unit: string; today: Ymd }) {
  const [explaining, setExplaining] = useState(false);
  if (!ui.hasTargetAmount && !ui.hasProgressBaseline) return null;
  const diff = ui.progressDifference;
  const amount = (v: number) => `${formatCompletionAmount(v, ui.allowDecimalCompletion)}${unit}`;
  let text: ReactNode;
  let color: string;
  if (!ui.hasTargetAmount) [text, color] = ['继续保持！', '#4CAF50'];
  else if (diff > 0) [text, color] = [`超前 ${amount(diff)}`, '#4CAF50'];
  else if (diff < 0) [text, color] = [`拖慢 ${amount(-diff)}`, '#FF6B6B'];
  else [text, color] = ['完美执行，无拖慢无超前', '#4A90E2'];
  const lag = ui.hasTargetAmount && diff < 0;
  return (
    <div className={styles.motivation} data-testid="plan-motivation">
      <Icon icon={lag ? 'mdi:trending-down' : 'mdi:trending-up'} width={36} height={36} style={{ color }} />
      <div className={styles.motivationText}>
        <strong style={{ color }}>{text}</strong>
        <span className={styles.muted}>
          {getLastCycleText(ui.progressComparisonDate, today) || '截至今日'}
          {ui.hasTargetAmount && ui.hasProgressBaseline ? (
            <button type="button" className={styles.info} aria-label="进度计算说明" title="进度计算说明" onClick={() => setExplaining(true)}>
              <Icon icon="mdi:information-outline" width={14} height={14} />
            </button>
          ) : null}
        </span>
      </div>
      {explaining ? <ProgressExplanationDialog lag={diff < 0} onClose={() => setExplaining(false)} /> : null}
    </div>
  );
}

export function PlanDetailHeader({ plan, ui, today }: { plan: Row; ui: ReturnType<typeof calculatePlanDetailUiState>; today: Ymd }) {
  const unit = planUnit(plan);
  const fmt = (v: number) => `${formatCompletionAmount(v, ui.allowDecimalCompletion)}${unit ? ` ${unit}` : ''}`;
  const start = dayOfKey(String(plan.start_date ?? '')) ?? msDay(plan.start_date);
  const end = dayOfKey(String(plan.end_date ?? '')) ?? msDay(plan.end_date);
  return (
    <section className={styles.header} data-testid="plan-detail-header">
      <div className={styles.stats}>
        <StatisticItem label="实际完成量" value={fmt(ui.actualCompleted)} color="var(--color-primary)" />
        <StatisticItem label="计划完成量" value={ui.plannedCompleted > 0 ? fmt(ui.plannedCompleted) : '-'} color="#87CEEB" />
        <StatisticItem label="总量" value={ui.totalTarget > 0 ? fmt(ui.totalTarget) : '-'} color="var(--color-border-subtle)" />
      </div>
      <CircularProgressWithTimeline progress={ui.progressPercent}>
        {ui.dateRangeInfo.hasDateRange && start && end ? (
          <>
            <DateRangeTimeline start={start} end={end} share={ui.dateRangeInfo.timeProgressPercent} />
            <DateRangeInfoBox info={ui.dateRangeInfo} />
          </>
        ) : (
          // Without a range the days with a recorded amount are the days it ran.
          <div className={styles.bubble}>已执行 {ui.recordDateSet.size} 天</div>
        )}
      </CircularProgressWithTimeline>
      <MotivationSection ui={ui} unit={unit} today={today} />
    </section>
  );
}

function msDay(value: unknown): Ymd | null {
  const n = Number(value);
  if (!Number.isFinite(n) || n === 0) return null;
  const d = new Date(Math.abs(n) <= 1e10 ? n * 1000 : n);
  return { y: d.getFullYear(), m: d.getMonth() + 1, d: d.getDate() };
}

// ---- tab row and scroll following ----

/** The section shown in the band from 20 % below the pane's top to 55 % above its bottom, filling at least 10 % of it; the topmost of several. */
export function followedSection(pane: { top: number; height: number }, sections: ReadonlyArray<{ key: string; top: number; height: number }>): string | null {
  const bandTop = pane.top + pane.height * 0.2;
  const bandBottom = pane.top + pane.height * 0.45;
  for (const s of sections) {
    const visible = Math.min(s.top + s.height, bandBottom) - Math.max(s.top, bandTop);
    if (visible > 0 && visible >= (bandBottom - bandTop) * 0.1) return s.key;
  }
  return null;
}

export function PlanDetailTabRow({ value, onChange }: { value: PlanDetailTabKey; onChange(key: PlanDetailTabKey): void }) {
  return (
    <div className={styles.tabRow}>
      <SliderTabSwitch<PlanDetailTabKey>
        options={PLAN_DETAIL_TAB_KEYS.map((key, i) => ({ value: key, label: PLAN_DETAIL_TAB_TITLES[i] }))}
        value={value}
        onChange={onChange}
        ariaLabel="计划详情分区"
        size="small"
        variant="underline"
      />
    </div>
  );
}

// ---- history ----

export function WeekDateSelector({ selected, month, amounts, onSelect }: { selected: Ymd; month: string; amounts: ReadonlyMap<string, number>; onSelect(day: Ymd): void }) {
  const monday = mondayOf(dayNumber(selected));
  return (
    <div
      className={styles.week}
      onWheel={(e) => {
        const dx = e.shiftKey ? e.deltaY || e.deltaX : e.deltaX;
        if (Math.abs(dx) >= 8 || (e.shiftKey && dx !== 0)) onSelect(fromDayNumber(dayNumber(selected) + (dx > 0 ? 7 : -7)));
      }}
    >
      {WEEKDAY_NAMES.map((name, i) => {
        const day = fromDayNumber(monday + i);
        const key = ymdKey(day);
        const isSelected = key === ymdKey(selected);
        return (
          <button
            key={key}
            type="button"
            className={styles.weekDay}
            aria-pressed={isSelected}
            aria-label={`${day.m}月${day.d}日 ${name}`}
            data-outside={key.slice(0, 7) !== month ? 'true' : undefined}
            onClick={() => onSelect(day)}
          >
            <small>{name}</small>
            <b>{day.d}</b>
            {(amounts.get(key) ?? 0) > 0 ? <i className={styles.weekDot} /> : <i className={styles.weekDotEmpty} />}
          </button>
        );
      })}
    </div>
  );
}

interface RecordActions {
  plan: Row;
  unit: string;
  decimal: boolean;
  sessions: readonly Row[];
  onEdit(record: Row): void;
  onDelete(record: Row): void;
  onOpenSession(session: Row): void;
}

export function RecordCardTimeline({ records, ...a }: RecordActions & { records: readonly Row[] }) {
  if (records.length === 0) return <p className={styles.empty}>当天暂无执行记录</p>;
  return (
    <ol className={styles.records}>
      {records.map((r) => {
        const created = new Date(Number(r.created_at) || 0);
        const session = r.focus_session_id ? a.sessions.find((s) => String(s.id) === String(r.focus_session_id)) : undefined;
        return (
          <li key={r.id} className={styles.record} role="button" tabIndex={0} onClick={() => a.onEdit(r)} onKeyDown={(e) => e.key === 'Enter' && a.onEdit(r)}>
            <span className={styles.recordTime}>{`${pad(created.getHours())}:${pad(created.getMinutes())}`}</span>
            <span className={styles.badge}>{recordTypeBadge(r.record_type ?? a.plan.record_type)}</span>
            <span className={styles.recordAmount}>
              完成量: {formatCompletionAmount(r.completed_amount, a.decimal)}
              {a.unit}
            </span>
            {session ? (
              <button
                type="button"
                className={styles.sessionLink}
                onClick={(e) => {
                  e.stopPropagation();
                  a.onOpenSession(session);
                }}
              >
                {formatSessionSummary(session as Partial<FocusSession>)}
              </button>
            ) : null}
            <button
              type="button"
              className="icon-button"
              aria-label="删除"
              title="删除"
              onClick={(e) => {
                e.stopPropagation();
                a.onDelete(r);
              }}
            >
              <Icon icon="mdi:delete-outline" width={16} height={16} />
            </button>
          </li>
        );
      })}
    </ol>
  );
}

export function MonthRecordSummary({ records, month, unit, decimal, onOpenDay }: { records: readonly Row[]; month: string; unit: string; decimal: boolean; onOpenDay(day: Ymd): void }) {
  const byDay = new Map<string, Row[]>();
  for (const r of records) {
    const key = String(r.date ?? '').slice(0, 10);
    if (key.slice(0, 7) === month) byDay.set(key, [...(byDay.get(key) ?? []), r]);
  }
  if (byDay.size === 0) return <p className={styles.empty}>当月暂无执行记录</p>;
  const sum = (rows: readonly Row[]) => rows.reduce((s, r) => s + (Number(r.completed_amount) || 0), 0);
  const days = [...byDay.keys()].sort().reverse();
  return (
    <div className={styles.monthSummary}>
      <p className={styles.muted}>
        {days.length}天 · {formatCompletionAmount(sum([...byDay.values()].flat()), decimal)}
        {unit}
      </p>
      {days.map((key) => {
        const day = dayOfKey(key)!;
        const rows = byDay.get(key)!;
        return (
          <button key={key} type="button" className={styles.monthDay} onClick={() => onOpenDay(day)}>
            <strong>
              {day.m}月{day.d}日
            </strong>
            <span>{WEEKDAY_NAMES[isoWeekday(dayNumber(day)) - 1]}</span>
            <span className={styles.muted}>
              {rows.length}条记录 · {formatCompletionAmount(sum(rows), decimal)}
              {unit}
            </span>
          </button>
        );
      })}
    </div>
  );
}

function shiftMonth(day: Ymd, delta: number): Ymd {
  const first = new Date(day.y, day.m - 1 + delta, 1);
  const last = new Date(first.getFullYear(), first.getMonth() + 1, 0).getDate();
  return { y: first.getFullYear(), m: first.getMonth() + 1, d: Math.min(day.d, last) };
}

export function ExecutionHistoryTab(props: RecordActions & { records: readonly Row[]; today: Ymd; amounts: ReadonlyMap<string, number> }) {
  const [selected, setSelected] = useState<Ymd>(props.today);
  const [view, setView] = useState<'day' | 'month'>('day');
  const month = `${selected.y}-${pad(selected.m)}`;
  const dayRecords = props.records
    .filter((r) => String(r.date ?? '').slice(0, 10) === ymdKey(selected))
    .sort((a, b) => (Number(b.created_at) || 0) - (Number(a.created_at) || 0));
  return (
    <div className={styles.history}>
      <div className={styles.monthBar}>
        <button type="button" className="icon-button" aria-label="上个月" title="上个月" onClick={() => setSelected(shiftMonth(selected, -1))}>
          <Icon icon="mdi:chevron-left" width={18} height={18} />
        </button>
        <strong>
          {selected.y}年{pad(selected.m)}月
        </strong>
        <button type="button" className="icon-button" aria-label="下个月" title="下个月" onClick={() => setSelected(shiftMonth(selected, 1))}>
          <Icon icon="mdi:chevron-right" width={18} height={18} />
        </button>
        <span className={styles.spacer} />
        <SliderTabSwitch<'day' | 'month'>
          options={[
            { value: 'day', label: '按天' },
            { value: 'month', label: '按月' },
          ]}
          value={view}
          onChange={setView}
          ariaLabel="记录视图"
          size="small"
        />
      </div>
      {view === 'day' ? (
        <>
          <WeekDateSelector selected={selected} month={month} amounts={props.amounts} onSelect={setSelected} />
          <RecordCardTimeline {...props} records={dayRecords} />
        </>
      ) : (
        <MonthRecordSummary
          records={props.records}
          month={month}
          unit={props.unit}
          decimal={props.decimal}
          onOpenDay={(day) => {
            setSelected(day);
            setView('day');
          }}
        />
      )}
    </div>
  );
}

// ---- method, month view, status, focus ----

export function MethodInfoRow({ label, text }: { label: string; text: string }) {
  if (!text) return null;
  return (
    <div className={styles.methodRow}>
      <span>{label}</span>
      <strong>{text}</strong>
    </div>
  );
}

export function ExecutionMethodTab({ desc }: { desc: ReturnType<typeof calculatePlanDetailUiState>['executionMethodDesc'] }) {
  return (
    <div className={styles.method}>
      <MethodInfoRow label="重复周期" text={desc.repeatDesc} />
      <MethodInfoRow label="记录方式" text={desc.recordTypeDesc} />
      <MethodInfoRow label="目标设置" text={desc.targetDesc} />
      <MethodInfoRow label="日期范围" text={desc.dateDesc} />
    </div>
  );
}

export function ExecutionMonthViewTab({ ui }: { ui: ReturnType<typeof calculatePlanDetailUiState> }) {
  const strip = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const el = strip.current;
    const current = el?.children[ui.currentMonthIndex] as HTMLElement | undefined;
    if (el && current) el.scrollLeft = current.offsetLeft - el.offsetLeft;
  }, [ui.currentMonthIndex, ui.monthList.length]);
  return (
    <div>
      <div className={styles.months} ref={strip}>
        {ui.monthList.map((month) => (
          <ExecutionMonthCalendar key={month} month={month} days={ui.monthCalendarMap[`${month}-01`] ?? []} today={ymdKey(ui.today)} showPeriods={ui.showCalendarPeriods} />
        ))}
      </div>
      <ExecutionCalendarLegend showPeriods={ui.showCalendarPeriods} periodLabel="执行周期" />
    </div>
  );
}

export function ExecutionStatusTab({ data, unit, decimal }: { data: ReadonlyArray<{ date: string; completedAmount: number }>; unit: string; decimal: boolean }) {
  const strip = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (strip.current) strip.current.scrollLeft = strip.current.scrollWidth;
  }, [data.length]);
  if (data.length === 0) return <p className={styles.empty}>暂无执行记录</p>;
  const max = Math.max(1, ...data.map((d) => d.completedAmount));
  return (
    <div className={styles.status}>
      <div className={styles.statusHead}>
        <span>单位: {unit}</span>
        <span className={styles.legend}>
          <i className={styles.dot} style={{ background: 'var(--color-primary)' }} />
          完成量
        </span>
      </div>
      <div className={styles.barsFrame}>
        <i className={styles.guide} style={{ bottom: 24 }} />
        <i className={styles.guide} style={{ bottom: 24 + 60 }} />
        <i className={styles.guide} style={{ bottom: 24 + 120 }} />
        <div className={styles.bars} ref={strip} data-testid="plan-daily-bars">
          {data.map((d) => {
            const [, m, day] = d.date.split('-').map(Number);
            const height = d.completedAmount > 0 ? Math.max(4, (d.completedAmount / max) * 120) : 4;
            return (
              <div key={d.date} className={styles.barCol}>
                <span className={styles.barValue}>{formatCompletionAmount(d.completedAmount, decimal)}</span>
                <span className={styles.bar} style={{ height }} data-empty={d.completedAmount > 0 ? undefined : 'true'} />
                <span className={styles.barDay}>{`${m}/${day}`}</span>
              </div>
            );
          })}
        </div>
      </div>
    </div>
  );
}

export function FocusStatsTab({ plan, sessions, onOpenList }: { plan: Row; sessions: readonly Row[]; onOpenList(): void }) {
  const summary = calculatePlanFocusSummary(sessions);
  return (
    <div className={styles.focus}>
      <button type="button" className={styles.allData} onClick={onOpenList} aria-label={`全部数据：${String(plan.name ?? '')}`}>
        全部数据
      </button>
      <div className={styles.focusFigures}>
        <div>
          <small>累积专注次数</small>
          <strong>{summary.totalFocusCount}</strong>
        </div>
        <div>
          <small>累积专注时间</small>
          <strong>{formatFocusStatsDuration(summary.totalFocusMinutes)}</strong>
        </div>
        <div>
          <small>累积放弃次数</small>
          <strong>{summary.totalAbandonCount}</strong>
        </div>
      </div>
    </div>
  );
}

// ---- record dialogs ----

export function EditRecordDialog(props: {
  record: Row;
  plan: Row;
  unit: string;
  decimal: boolean;
  sessions: readonly Row[];
  takenIds: ReadonlySet<string>;
  onClose(): void;
  onSave(amount: number, dayTime: number, focusSessionId: string | null): void;
  onCreateSession?(session: FocusSession): void | Promise<void>;
}) {
  const { record, plan, unit, decimal } = props;
  const [amount, setAmount] = useState<number | null>(Number(record.completed_amount) || 0);
  const [day, setDay] = useState(String(record.date ?? '').slice(0, 10));
  const [session, setSession] = useState<string | null>(record.focus_session_id ? String(record.focus_session_id) : null);
  const target = planFocusTarget(plan);
  const chosen = dayOfKey(day);
  const valid = typeof amount === 'number' && amount > 0 && chosen !== null;
  return (
    <Modal
      open
      centered
      width={400}
      title="修改记录"
      zIndex={1100}
      onCancel={props.onClose}
      footer={[
        <Button key="cancel" onClick={props.onClose}>
          取消
        </Button>,
        <Button
          key="ok"
          type="primary"
          disabled={!valid}
          onClick={() => {
            if (!valid || !chosen) return;
            props.onSave(amount, localMidnight(dayNumber(chosen)), session);
            props.onClose();
          }}
        >
          确认
        </Button>,
      ]}
    >
      <div className={styles.dialogForm}>
        <label className={styles.dialogField}>
          <span>完成量{unit ? `（${unit}）` : ''}</span>
          <InputNumber aria-label="完成量" min={0} step={decimal ? 0.1 : 1} value={amount} onChange={(v) => setAmount(typeof v === 'number' ? v : null)} style={{ width: '100%' }} />
        </label>
        <div className={styles.dialogField}>
          <span>日期</span>
          <DateField aria-label="日期" value={day} onChange={setDay} placeholder="选择日期" />
        </div>
        <div className={styles.dialogField}>
          <span>关联专注</span>
          <LinkedFocusControl
            sessions={props.sessions as unknown as FocusSession[]}
            entityType={target.entityType}
            entityId={target.entityId}
            entityName={String(plan.name ?? '')}
            anchorMs={chosen ? localMidnight(dayNumber(chosen)) + 12 * 3_600_000 : null}
            takenIds={props.takenIds}
            value={session}
            onChange={setSession}
            onCreateSession={props.onCreateSession ?? (() => undefined)}
          />
        </div>
      </div>
    </Modal>
  );
}

export async function confirmDeleteRecord(amountText: string): Promise<boolean> {
  return askConfirm(`确定要删除这条 ${amountText} 的执行记录吗？`, { title: '确认删除', okText: '删除', cancelText: '取消', danger: true });
}

/** The delete question of a record, in the window's question dialog. */
export function DeleteRecordConfirmDialog({ amountText, onAnswer }: { amountText: string; onAnswer(yes: boolean): void }) {
  // Asked once on mounting: a parent render must not raise the question again.
  const ask = useEffectEvent(() => confirmDeleteRecord(amountText));
  const answer = useEffectEvent((yes: boolean) => onAnswer(yes));
  useEffect(() => {
    let live = true;
    void ask().then((yes) => live && answer(yes));
    return () => {
      live = false;
    };
  }, []);
  return null;
}

// ---- the pane ----

export function PlanDetailPane(props: PlanDetailPaneProps) {
  const { plan, goal, records, focusSessions, onClose, onEdit, onDelete } = props;
  const now = props.now ?? Date.now();
  const today = todayYmd(now);
  const planRecords = useMemo(
    () => records.filter((r) => String(r.plan_id) === plan.id && String(r.status ?? 'active').toLowerCase() === 'active'),
    [records, plan.id],
  );
  const ui = useMemo(() => calculatePlanDetailUiState(plan, planRecords as RecordLike[], goal, today), [plan, planRecords, goal, today.y, today.m, today.d]); // eslint-disable-line react-hooks/exhaustive-deps
  const sessions = useMemo(() => planFocusSessions(plan, focusSessions), [plan, focusSessions]);
  const unit = planUnit(plan);
  const amounts = useMemo(() => {
    const map = new Map<string, number>();
    for (const r of planRecords) map.set(String(r.date ?? '').slice(0, 10), (map.get(String(r.date ?? '').slice(0, 10)) ?? 0) + (Number(r.completed_amount) || 0));
    return map;
  }, [planRecords]);
  const [tab, setTab] = useState<PlanDetailTabKey>('history');
  const [editing, setEditing] = useState<Row | null>(null);
  const [deleting, setDeleting] = useState<Row | null>(null);
  const [focusList, setFocusList] = useState(false);
  const [openSession, setOpenSession] = useState<Row | null>(null);
  const body = useRef<HTMLDivElement>(null);
  const sections = useRef<Partial<Record<PlanDetailTabKey, HTMLElement | null>>>({});
  const ignoreUntil = useRef(0);

  useEffect(() => {
    const el = paneScroller(body.current);
    if (!el) return undefined;
    const onScroll = () => {
      if (Date.now() < ignoreUntil.current) return;
      const pane = el.getBoundingClientRect();
      const list = PLAN_DETAIL_TAB_KEYS.map((key) => {
        const r = sections.current[key]?.getBoundingClientRect();
        return { key, top: r?.top ?? 0, height: r?.height ?? 0 };
      });
      const key = followedSection({ top: pane.top, height: pane.height }, list);
      if (key) setTab(key as PlanDetailTabKey);
    };
    el.addEventListener('scroll', onScroll, { passive: true });
    return () => el.removeEventListener('scroll', onScroll);
  }, []);
  const choose = (key: PlanDetailTabKey) => {
    setTab(key);
    ignoreUntil.current = Date.now() + 420;
    sections.current[key]?.scrollIntoView?.({ behavior: 'smooth', block: 'start' });
  };
  const taken = (except: string | null) =>
    new Set(planRecords.filter((r) => r.focus_session_id && r.id !== except).map((r) => String(r.focus_session_id)));
  const relatedIds = new Set(planRecords.map((r) => String(r.focus_session_id ?? '')));
  const subtitle = goal ? `${String(goal.title ?? '')} · 计划详情` : '计划详情';
  const section = (key: PlanDetailTabKey, title: string, content: ReactNode) => (
    <section
      key={key}
      className={styles.section}
      data-section={key}
      ref={(el) => {
        sections.current[key] = el;
      }}
    >
      <h4 className={styles.sectionTitle}>{title}</h4>
      {content}
    </section>
  );
  const recordActions: RecordActions = {
    plan,
    unit,
    decimal: ui.allowDecimalCompletion,
    sessions,
    onEdit: setEditing,
    onDelete: setDeleting,
    onOpenSession: setOpenSession,
  };
  return (
    <PaneFrame
      icon={<Icon icon={PLAN_ICON_KEY} />}
      title={String(plan.name ?? '')}
      subtitle={subtitle}
      guideId="plan-detail"
      scrollKey={plan.id}
      onClose={onClose}
      menuItems={[
        { key: 'edit', label: '编辑', onClick: onEdit },
        {
          key: 'delete',
          label: '删除',
          danger: true,
          onClick: () => {
            void askConfirm(`确定删除计划「${String(plan.name ?? '')}」吗？`, { danger: true, okText: '删除', cancelText: '取消' }).then((yes) => {
              if (yes) onDelete();
            });
          },
        },
      ]}
    >
      <div ref={body} className={styles.pane} data-testid="plan-detail" style={{ '--plan-accent': 'var(--color-primary)' } as CSSProperties}>
        <PlanDetailHeader plan={plan} ui={ui} today={today} />
        <PlanDetailTabRow value={tab} onChange={choose} />
        {section('history', PLAN_DETAIL_TAB_TITLES[0], <ExecutionHistoryTab key={plan.id} {...recordActions} records={planRecords} today={today} amounts={amounts} />)}
        {section('method', PLAN_DETAIL_TAB_TITLES[1], <ExecutionMethodTab desc={ui.executionMethodDesc} />)}
        {section('month', PLAN_DETAIL_TAB_TITLES[2], <ExecutionMonthViewTab ui={ui} />)}
        {section('status', PLAN_DETAIL_TAB_TITLES[3], <ExecutionStatusTab data={ui.dailyExecutionData} unit={unit} decimal={ui.allowDecimalCompletion} />)}
        {section('focus', PLAN_DETAIL_TAB_TITLES[4], <FocusStatsTab plan={plan} sessions={sessions} onOpenList={() => setFocusList(true)} />)}
      </div>
      {editing ? (
        <EditRecordDialog
          record={editing}
          plan={plan}
          unit={unit}
          decimal={ui.allowDecimalCompletion}
          sessions={sessions}
          takenIds={taken(editing.id)}
          onClose={() => setEditing(null)}
          onSave={(amount, dayTime, session) => props.onUpdateRecord(editing, amount, dayTime, session)}
          onCreateSession={props.onCreateSession}
        />
      ) : null}
      {deleting ? (
        <DeleteRecordConfirmDialog
          amountText={`${formatCompletionAmount(deleting.completed_amount, ui.allowDecimalCompletion)}${unit}`}
          onAnswer={(yes) => {
            if (yes) props.onDeleteRecord(deleting);
            setDeleting(null);
          }}
        />
      ) : null}
      {focusList ? (
        <FocusRecordListDialog
          title={`${String(plan.name ?? '')}的专注记录`}
          sessions={sessions as unknown as FocusSession[]}
          onOpen={(s) => setOpenSession(s as unknown as Row)}
          onClose={() => setFocusList(false)}
        />
      ) : null}
      {openSession ? (
        <FocusRecordDetailPopup
          session={openSession as unknown as FocusSession}
          name={String(plan.name ?? '')}
          icon="mdi:timer-outline"
          color="var(--color-primary)"
          relatedLabel={relatedIds.has(String(openSession.id)) ? '已关联计划执行记录' : null}
          elevated={focusList}
          onClose={() => setOpenSession(null)}
        />
      ) : null}
    </PaneFrame>
  );
}

/** The element that scrolls the pane's body. */
function paneScroller(inner: HTMLElement | null): HTMLElement | null {
  let el = inner?.parentElement ?? null;
  while (el) {
    const overflow = getComputedStyle(el).overflowY;
    if (overflow === 'auto' || overflow === 'scroll') return el;
    el = el.parentElement;
  }
  return null;
}
