// The span and scope of a review (its period, preset or dates, and its task list or plan
// group), as chosen in the start sheet and in the "复盘设置" sheet.
import { Select } from 'antd';
import { DateField } from '../ui';
import type { SyncData, SyncRow } from '../core/sync_data';
import { PERIOD_LABELS, presetLabels, presetRange, rangeText, REVIEW_PERIODS, type ReviewPeriod, spanDays } from './journal_review';
import styles from './ReviewEditor.module.css';

export interface SpanScope {
  period: ReviewPeriod;
  preset: number;
  startDate: string;
  endDate: string;
  taskListId: string | null;
  planGroupId: string | null;
}

const rows = (data: SyncData, key: string): SyncRow[] => (Array.isArray(data[key]) ? (data[key] as SyncRow[]) : []);
const live = (r: SyncRow) => r.status === undefined || r.status === null || String(r.status).toLowerCase() === 'active';

/** Active task lists, and for one list its active plan groups that hold active plans. */
export function scopeChoices(data: SyncData, listId: string | null) {
  const lists = rows(data, 'task_lists').filter(live).sort((a, b) => (Number(a.sort_order) || 0) - (Number(b.sort_order) || 0));
  const plans = rows(data, 'plans').filter(live);
  const groups = listId
    ? rows(data, 'plan_groups').filter((g) => live(g) && String(g.task_list_id) === listId && plans.some((p) => String(p.plan_group_id) === String(g.id)))
    : [];
  return { lists, groups };
}

export function scopeText(data: SyncData, scope: Pick<SpanScope, 'taskListId' | 'planGroupId'>): string {
  const list = rows(data, 'task_lists').find((l) => String(l.id) === scope.taskListId);
  const group = rows(data, 'plan_groups').find((g) => String(g.id) === scope.planGroupId);
  return `${list ? String(list.name ?? '') : '全部清单'}${group ? ` · ${String(group.name ?? '')}` : ''}`;
}

export function SpanScopeFields({ value, onChange, data, today }: { value: SpanScope; onChange(next: SpanScope): void; data: SyncData; today: string }) {
  const set = (patch: Partial<SpanScope>) => onChange({ ...value, ...patch });
  const choosePeriod = (period: ReviewPeriod) => {
    if (period === 'CUSTOM') set({ period, preset: 0 });
    else set({ period, preset: 0, ...toDates(presetRange(period, 0, today)) });
  };
  const { lists, groups } = scopeChoices(data, value.taskListId);
  const bad = value.startDate > value.endDate;
  const labels = presetLabels(value.period);
  const picker = (which: 'startDate' | 'endDate', label: string) => (
    <DateField aria-label={label} value={value[which]} max={today} onChange={(day) => day && set({ [which]: day })} />
  );
  return (
    <div className={styles.fields}>
      <div className={styles.fieldRow}>
        <span className={styles.fieldLabel}>复盘时间</span>
        <div className={styles.pills} role="group" aria-label="复盘周期">
          {REVIEW_PERIODS.map((p) => (
            <button key={p} type="button" className={styles.pill} aria-pressed={value.period === p} onClick={() => choosePeriod(p)}>
              {PERIOD_LABELS[p]}
            </button>
          ))}
        </div>
      </div>
      {labels.length ? (
        <div className={styles.pills} role="group" aria-label="复盘范围">
          {labels.map((label, preset) => (
            <button key={label} type="button" className={styles.pill} aria-pressed={value.preset === preset} onClick={() => set({ preset, ...toDates(presetRange(value.period, preset, today)) })}>
              {label}
            </button>
          ))}
        </div>
      ) : (
        <div className={styles.dates}>
          {picker('startDate', '开始日期')}
          <span>至</span>
          {picker('endDate', '结束日期')}
        </div>
      )}
      <p className={styles.chosen} data-error={bad ? 'true' : undefined} role={bad ? 'alert' : undefined}>
        {bad
          ? '结束时间不能早于开始时间'
          : value.startDate === value.endDate
            ? `已选：${value.startDate}`
            : `已选：${value.startDate} - ${value.endDate} (间隔${spanDays(value.startDate, value.endDate)}天)`}
      </p>
      <div className={styles.fieldRow}>
        <span className={styles.fieldLabel}>复盘事项选择</span>
        <Select
          aria-label="复盘清单"
          value={value.taskListId ?? ''}
          options={[{ value: '', label: '全部清单' }, ...lists.map((l) => ({ value: String(l.id), label: String(l.name ?? '') }))]}
          onChange={(id: string) => set({ taskListId: id || null, planGroupId: null })}
          getPopupContainer={(n: HTMLElement) => n.parentElement ?? document.body}
          style={{ minWidth: 180 }}
        />
        {groups.length ? (
          <Select
            aria-label="复盘计划组"
            value={value.planGroupId ?? ''}
            options={[{ value: '', label: '整个清单' }, ...groups.map((g) => ({ value: String(g.id), label: `计划组 · ${String(g.name ?? '')}` }))]}
            onChange={(id: string) => set({ planGroupId: id || null })}
            getPopupContainer={(n: HTMLElement) => n.parentElement ?? document.body}
            style={{ minWidth: 160 }}
          />
        ) : null}
      </div>
    </div>
  );
}

const toDates = (r: { start: string; end: string }) => ({ startDate: r.start, endDate: r.end });

/** "周复盘 · 5月6日~5月12日" for the bar above an entry. */
export const spanText = (period: ReviewPeriod, start: string, end: string) => `${PERIOD_LABELS[period]} · ${rangeText(start, end)}`;
