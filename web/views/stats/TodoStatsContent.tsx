// The todo tab: a week, month or year of deadlines, with the completion rate, the daily average,
// the on-time rate, overdue todos by age, completed against planned per day or month, and the
// open and overdue todos by name.
import { useMemo, useState } from 'react';
import { Select } from 'antd';
import { ChevronLeft, ChevronRight } from 'lucide-react';
import type { AppState } from '../../core/app_state';
import { listSort, taskListType } from '../../core/model_status';
import { rowsOf } from '../../core/sync_data';
import { StatsCard, SliderTabSwitch } from '../../ui';
import { isoWeekday, parseDayKey, todayKey, type DayKey, type Todo } from '../../todos';
import { calculateTodoStats, isDoneRow, openPlannedRows, deadlineDate, overdueDays, percent, percentText, periodRange, shiftAnchor, type TodoPeriodKind, type TodoStatsDay } from './todo_stats_model';
import styles from './Stats.module.css';

const KINDS: { value: TodoPeriodKind; label: string }[] = [
  { value: 'WEEK', label: '周' },
  { value: 'MONTH', label: '月' },
  { value: 'YEAR', label: '年' },
];
const WEEKDAYS = ['周一', '周二', '周三', '周四', '周五', '周六', '周日'];
export const TODO_LIST_LIMIT = 50;
const ALL_LISTS = '';

function periodTitle(kind: TodoPeriodKind, from: DayKey, to: DayKey): string {
  const f = parseDayKey(from);
  if (!f) return '';
  if (kind === 'YEAR') return `${f.year} 年`;
  if (kind === 'MONTH') return `${f.year} 年 ${f.month} 月`;
  return `${from} 至 ${to}`;
}

interface Column {
  label: string;
  completed: number;
  planned: number;
}

function columnsOf(kind: TodoPeriodKind, days: readonly TodoStatsDay[]): Column[] {
  if (kind === 'YEAR') {
    const months = Array.from({ length: 12 }, (_, i) => ({ label: `${i + 1}月`, completed: 0, planned: 0 }));
    for (const d of days) {
      const m = months[Number(d.date.slice(5, 7)) - 1];
      m.completed += d.completed.length;
      m.planned += d.planned.length;
    }
    return months;
  }
  return days.map((d, i) => ({
    label: kind === 'WEEK' ? WEEKDAYS[isoWeekday(d.date) - 1] : i % 5 === 0 || i === days.length - 1 ? String(Number(d.date.slice(8))) : '',
    completed: d.completed.length,
    planned: d.planned.length,
  }));
}

const nameOf = (todo: Todo, i: number) => (String(todo.name ?? '').trim() ? String(todo.name) : `待办 ${i + 1}`);

export function TodoStatsContent({ state, now: clock }: { state: AppState; now?: number }) {
  const now = clock ?? Date.now();
  const today = todayKey(now);
  const [kind, setKind] = useState<TodoPeriodKind>('MONTH');
  const [anchor, setAnchor] = useState(today);
  const [listId, setListId] = useState(ALL_LISTS);
  const [from, to] = periodRange(kind, anchor);
  const lists = useMemo(() => listSort(rowsOf(state.data, 'task_lists').filter((l) => l.status === 'active' && taskListType(l) === 'TODO')), [state.data]);
  const stats = useMemo(() => calculateTodoStats(state.data, from, to, now, listId ? [listId] : []), [state.data, from, to, now, listId]);
  const plannedDone = stats.planned.filter(isDoneRow);
  const openPlanned = openPlannedRows(stats.planned);
  const buckets = [0, 0, 0];
  for (const t of stats.overdue) {
    const days = overdueDays(t, now);
    buckets[days <= 3 ? 0 : days <= 7 ? 1 : 2] += 1;
  }
  const columns = columnsOf(kind, stats.days);
  const top = Math.max(1, ...columns.map((c) => Math.max(c.completed, c.planned)));
  const holdsToday = from <= today && today <= to;
  const daily = stats.elapsedDayCount > 0 ? (stats.completed.length / stats.elapsedDayCount).toFixed(1) : '—';

  return (
    <section className={styles.content} aria-label="待办统计">
      <div className={styles.todoBar}>
        <SliderTabSwitch
          size="small"
          ariaLabel="统计周期"
          options={KINDS}
          value={kind}
          onChange={(k) => {
            setKind(k);
            setAnchor(today);
          }}
        />
        <div className={styles.pager}>
          <button type="button" className="icon-button" aria-label="上一时间段" title="上一时间段" onClick={() => setAnchor(shiftAnchor(kind, anchor, -1))}>
            <ChevronLeft size={16} strokeWidth={2} />
          </button>
          <strong className={styles.pagerLabel} data-period-label="">
            {periodTitle(kind, from, to)}
          </strong>
          <button type="button" className="icon-button" aria-label="下一时间段" title="下一时间段" disabled={to >= today} onClick={() => setAnchor(shiftAnchor(kind, anchor, 1))}>
            <ChevronRight size={16} strokeWidth={2} />
          </button>
        </div>
        {!holdsToday ? (
          <button type="button" className={styles.linkButton} onClick={() => setAnchor(today)}>
            回到当前
          </button>
        ) : null}
        <Select
          className={styles.listFilter}
          aria-label="待办清单"
          value={listId}
          onChange={(v: string) => setListId(v)}
          options={[{ value: ALL_LISTS, label: '全部待办清单' }, ...lists.map((l) => ({ value: String(l.id), label: String(l.name ?? '') }))]}
        />
      </div>
      <div className={styles.todoCards}>
        <StatsCard className={styles.card}>
          <span className={styles.figureLabel}>计划完成率</span>
          <strong className={styles.figureValue}>{percentText(percent(plannedDone.length, stats.planned.length))}</strong>
          <span className={styles.note}>{`本期计划 ${stats.planned.length} 项 · 已完成 ${plannedDone.length} 项`}</span>
        </StatsCard>
        <StatsCard className={styles.card}>
          <span className={styles.figureLabel}>完成</span>
          <strong className={styles.figureValue}>
            {stats.completed.length}
            <small>项</small>
          </strong>
          <span className={styles.note}>{`本期完成 ${stats.completed.length} 项 · 日均 ${daily} 项`}</span>
        </StatsCard>
        <StatsCard className={styles.card}>
          <span className={styles.figureLabel}>准时完成率</span>
          <strong className={styles.figureValue}>{percentText(percent(stats.onTimeCount, stats.datedCompletedCount))}</strong>
          <span className={styles.note}>有截止日期的已完成待办中按时完成的比例</span>
        </StatsCard>
        <StatsCard className={styles.card}>
          <span className={styles.figureLabel}>逾期</span>
          <strong className={styles.figureValue}>
            {stats.overdue.length}
            <small>项待处理</small>
          </strong>
          <span className={styles.note}>{`1–3天 ${buckets[0]} · 4–7天 ${buckets[1]} · 超过7天 ${buckets[2]}`}</span>
        </StatsCard>
      </div>
      <StatsCard className={styles.card}>
        <div className={styles.cardHeader}>
          <h3 className={styles.cardTitle}>完成与计划</h3>
          <span className={styles.pairLegend}>
            <i data-kind="completed" />
            完成
            <i data-kind="planned" />
            计划
          </span>
        </div>
        {stats.completed.length === 0 && stats.planned.length === 0 ? (
          <p className={styles.empty}>{holdsToday ? '当前周期暂无安排截止日期的待办' : '本期没有安排截止日期的待办'}</p>
        ) : (
          <div className={styles.pairChart} data-chart="completed-planned">
            {columns.map((c, i) => (
              <div key={i} className={styles.pairColumn} title={`${c.label || i + 1} 完成 ${c.completed} 项 · 计划 ${c.planned} 项`}>
                <div className={styles.pairBars}>
                  <span data-kind="planned" style={{ height: `${(c.planned / top) * 100}%` }} />
                  <span data-kind="completed" style={{ height: `${(c.completed / top) * 100}%` }} />
                </div>
                <span className={styles.pairLabel}>{c.label}</span>
              </div>
            ))}
          </div>
        )}
      </StatsCard>
      <div className={styles.pair}>
        <TodoList
          title="计划内待完成"
          rows={openPlanned}
          detail={(t) => `截止 ${deadlineDate(t)}`}
          empty="没有符合条件的待办"
        />
        <TodoList title="逾期待办" rows={stats.overdue} detail={(t) => `逾期 ${overdueDays(t, now)} 天`} empty="当前没有逾期待办" />
      </div>
    </section>
  );
}

function TodoList({ title, rows, detail, empty }: { title: string; rows: readonly Todo[]; detail(todo: Todo): string; empty: string }) {
  return (
    <StatsCard className={styles.card}>
      <div className={styles.cardHeader}>
        <h3 className={styles.cardTitle}>{title}</h3>
        <span className={styles.muted}>{`${rows.length}项`}</span>
      </div>
      {rows.length === 0 ? (
        <p className={styles.empty}>{empty}</p>
      ) : (
        <ul className={styles.todoRows} aria-label={title}>
          {rows.slice(0, TODO_LIST_LIMIT).map((t, i) => (
            <li key={`${t.id}:${deadlineDate(t)}`}>
              <span className={styles.rowLabel}>{nameOf(t, i)}</span>
              <span className={styles.muted}>{detail(t)}</span>
            </li>
          ))}
        </ul>
      )}
    </StatsCard>
  );
}
