// Countdown days on screen: the card of a normal list, the section of a list's cards with the
// edit dialog, and the live detail pane.
import { useEffect, useMemo, useState, type CSSProperties } from 'react';
import { Button, Input } from 'antd';
import { askConfirm, DateField, EditorDialog, Icon as OfflineIcon, TimeField, useCloseGuard } from '../ui';
import { uuid } from '../core/model_ids';
import { PaneFrame } from './PaneFrame';
import {
  buildSavedCountdown, COUNTDOWN_COLORS, COUNTDOWN_REMINDERS, countdownClock, countdownFormOf, countdownNumberRuns, countdownParts,
  countdownRepeatType, effectiveTargetAt, hasDayLevelReminder, REPEAT_OPTIONS, repeatTypeLabel,
  type Countdown, type CountdownForm, type CountdownLike,
} from './countdown_model';
import styles from './Countdowns.module.css';

type Row = CountdownLike & { id: string };

export interface CountdownCardProps {
  countdown: Row;
  selected?: boolean;
  onClick?: () => void;
  onContextMenu?: (x: number, y: number) => void;
  now?: number;
}

/** The big number as runs: digits large, units small; three runs and more switch to the compound layout (1年3月). */
export function CountdownNumber({ big, small, className }: { big: string; small: string; className?: string }) {
  const runs = countdownNumberRuns({ big, small });
  return (
    <span className={[styles.number, className].filter(Boolean).join(' ')} data-compound={runs.length > 2 ? 'true' : undefined}>
      {runs.map((run, i) => (
        <span key={i} className={run.digits ? styles.digits : styles.unit}>
          {run.text}
        </span>
      ))}
    </span>
  );
}

export function CountdownCard({ countdown, selected = false, onClick, onContextMenu, now }: CountdownCardProps) {
  const parts = countdownParts(countdown, now ?? Date.now());
  return (
    <button
      type="button"
      className={styles.card}
      style={{ '--cd-accent': parts.accent } as CSSProperties}
      data-card-kind="countdown"
      data-selected={selected ? 'true' : undefined}
      onClick={onClick}
      onContextMenu={(e) => {
        e.preventDefault();
        onContextMenu?.(e.clientX, e.clientY);
      }}
    >
      <span className={styles.cardTitle}>{String(countdown.title ?? '')}</span>
      <CountdownNumber big={parts.big} small={parts.small} />
      <span className={styles.caption}>{parts.caption}</span>
    </button>
  );
}

export interface CountdownSectionProps {
  list: { id: string };
  countdowns: readonly Row[];
  /** "new", the countdown being edited, or null. */
  editing: 'new' | Row | null;
  selectedId: string | null;
  onEditingChange(editing: 'new' | Row | null): void;
  onSave(countdown: Countdown): void;
  onDelete(countdown: Row): void;
  onSelect(countdown: Row): void;
  onContextMenu(countdown: Row, x: number, y: number): void;
  now?: number;
}

export function CountdownSection(props: CountdownSectionProps) {
  const { list, countdowns, editing, selectedId, onEditingChange, onSave, onDelete, onSelect, onContextMenu, now } = props;
  return (
    <>
      {countdowns.map((c) => (
        <CountdownCard
          key={`countdown-${c.id}`}
          countdown={c}
          selected={selectedId === c.id}
          onClick={() => onSelect(c)}
          onContextMenu={(x, y) => onContextMenu(c, x, y)}
          now={now}
        />
      ))}
      {editing ? (
        <CountdownEditModal
          list={list}
          countdown={editing === 'new' ? null : editing}
          onClose={() => onEditingChange(null)}
          onSave={(c) => {
            onSave(c);
            onEditingChange(null);
          }}
          onDelete={(c) => {
            onDelete(c);
            onEditingChange(null);
          }}
        />
      ) : null}
    </>
  );
}

export interface CountdownEditModalProps {
  list: { id: string } | null;
  /** null for a new countdown. */
  countdown: Row | null;
  onClose(): void;
  onSave(countdown: Countdown): void;
  onDelete(countdown: Row): void;
  /** The clock of the saved stamps. */
  now?: () => number;
}

export function CountdownEditModal({ list, countdown, onClose, onSave, onDelete, now = Date.now }: CountdownEditModalProps) {
  const initial = useMemo(() => countdownFormOf(countdown), [countdown]);
  const [form, setForm] = useState<CountdownForm>(initial);
  const set = <K extends keyof CountdownForm>(key: K, value: CountdownForm[K]) => setForm((f) => ({ ...f, [key]: value }));
  const dirty = JSON.stringify(form) !== JSON.stringify(initial);
  const guard = useCloseGuard(dirty, onClose);
  const canSave = form.title.trim() !== '' && form.date.trim() !== '';
  const dayLevel = hasDayLevelReminder(form.reminders);
  const toggleReminder = (code: string) =>
    set('reminders', form.reminders.includes(code) ? form.reminders.filter((c) => c !== code) : [...form.reminders, code]);

  const save = () => {
    const row = buildSavedCountdown(form, countdown, list, now(), uuid);
    if (row) onSave(row);
  };
  const remove = async () => {
    if (!countdown) return;
    if (await askConfirm(`确定删除倒数日「${String(countdown.title ?? '')}」吗？`, { danger: true, okText: '删除', cancelText: '取消' })) onDelete(countdown);
  };
  const title = countdown ? '编辑倒数日' : '添加倒数日';
  return (
    <EditorDialog label={title} onCancel={guard.requestClose} width={460}>
      {/* Not a form: Enter in the date or time field confirms the picker, it does not save. */}
      <div className={styles.form}>
        <h3 className={styles.dialogTitle}>{title}</h3>
        <label className={styles.field}>
          <span className={styles.label}>名称</span>
          <Input autoFocus value={form.title} placeholder="例如：周末、春节、发薪日" maxLength={60} onChange={(e) => set('title', e.target.value)} />
        </label>
        <div className={styles.twoFields}>
          <div className={styles.field}>
            <span className={styles.label}>目标日期</span>
            <DateField aria-label="目标日期" value={form.date} onChange={(v) => set('date', v)} placeholder="选择日期" />
          </div>
          <div className={styles.field}>
            <span className={styles.label}>时间（可选）</span>
            <TimeField aria-label="时间（可选）" value={form.time} onChange={(v) => set('time', v)} allowClear placeholder="00:00" />
          </div>
        </div>
        <div className={styles.field}>
          <span className={styles.label}>重复</span>
          <div className={styles.chips} role="group" aria-label="重复">
            {REPEAT_OPTIONS.map((o) => (
              <button key={o.value} type="button" className={styles.chip} aria-pressed={form.repeat === o.value} onClick={() => set('repeat', o.value)}>
                {o.label}
              </button>
            ))}
          </div>
        </div>
        <div className={styles.field}>
          <span className={styles.label}>提醒</span>
          <div className={styles.chips} role="group" aria-label="提醒">
            {COUNTDOWN_REMINDERS.map((r) => (
              <button key={r.code} type="button" className={styles.chip} aria-pressed={form.reminders.includes(r.code)} onClick={() => toggleReminder(r.code)}>
                {r.label}
              </button>
            ))}
          </div>
        </div>
        {dayLevel ? (
          <div className={styles.field}>
            <span className={styles.label}>提醒时间</span>
            <TimeField aria-label="提醒时间" value={form.reminderTime} onChange={(v) => set('reminderTime', v)} allowClear placeholder="与目标时间相同" />
          </div>
        ) : null}
        <div className={styles.field}>
          <span className={styles.label}>颜色</span>
          <div className={styles.colors} role="radiogroup" aria-label="颜色">
            {COUNTDOWN_COLORS.map((c) => (
              <button
                key={c}
                type="button"
                role="radio"
                aria-checked={form.color === c}
                aria-label={c}
                className={styles.colorDot}
                style={{ background: c }}
                onClick={() => set('color', c)}
              />
            ))}
          </div>
        </div>
        <footer className={styles.footer}>
          {countdown ? (
            <Button autoInsertSpace={false} danger onClick={() => void remove()}>
              删除
            </Button>
          ) : null}
          <span className={styles.spacer} />
          <Button autoInsertSpace={false} onClick={onClose}>取消</Button>
          <Button autoInsertSpace={false} type="primary" disabled={!canSave} onClick={save}>
            保存
          </Button>
        </footer>
      </div>
    </EditorDialog>
  );
}

/** The current time, read again every second while shown. */
function useSecondClock(now?: number): number {
  const [tick, setTick] = useState(() => Date.now());
  useEffect(() => {
    if (now !== undefined) return undefined;
    const id = window.setInterval(() => setTick(Date.now()), 1000);
    return () => window.clearInterval(id);
  }, [now]);
  return now ?? tick;
}

const pad = (n: number) => String(n).padStart(2, '0');

export interface CountdownDetailProps {
  countdown: Row;
  onClose?: () => void;
  onEdit(countdown: Row): void;
  /** A fixed clock for tests; the pane reads the time every second without it. */
  now?: number;
}

export function CountdownDetail({ countdown, onClose, onEdit, now: fixedNow }: CountdownDetailProps) {
  const now = useSecondClock(fixedNow);
  const parts = countdownParts(countdown, now);
  const target = effectiveTargetAt(countdown, now);
  const repeat = countdownRepeatType(countdown);
  const repeating = repeat !== 'none';
  const label = repeatTypeLabel(repeat);
  const clock = countdownClock(Number.isFinite(target) ? target - now : 0);
  const date = Number.isFinite(target) ? new Date(target) : null;
  const dateText = date ? date.toLocaleDateString('zh-CN', { year: 'numeric', month: 'long', day: 'numeric', weekday: 'short' }) : '--';
  const timeText = date ? `${pad(date.getHours())}:${pad(date.getMinutes())}` : '--:--';
  const subtitle = parts.past ? '已到期' : repeating ? `${label}重复` : '单次倒数日';
  return (
    <PaneFrame
      icon={<OfflineIcon icon="mdi:calendar-clock-outline" />}
      title={String(countdown.title ?? '')}
      subtitle={subtitle}
      accent={parts.accent}
      onClose={onClose}
      headerActions={
        <button type="button" className="icon-button" title="编辑倒数日" aria-label="编辑倒数日" onClick={() => onEdit(countdown)}>
          <OfflineIcon icon="mdi:pencil-outline" />
        </button>
      }
    >
      <div className={styles.detail} style={{ '--cd-accent': parts.accent } as CSSProperties} data-testid="countdown-detail">
        <section className={styles.hero}>
          <span className={styles.heroLead}>{parts.past ? 'zu已经走过' : '距离目标日还有'}</span>
          <CountdownNumber big={parts.big} small={parts.small} className={styles.heroNumber} />
          <span className={styles.heroFoot}>{parts.past ? '这一天值得被好好记住' : `${dateText} · ${timeText}`}</span>
        </section>
        <section className={styles.live}>
          <header className={styles.liveHead}>
            <strong>{parts.past ? '已过去' : '精确倒计时'}</strong>
            <span>{parts.past ? '持续计时' : '实时更新'}</span>
          </header>
          <div className={styles.boxes} aria-live="off">
            {[
              [String(clock.days), '天'],
              [clock.hours, '时'],
              [clock.minutes, '分'],
              [clock.seconds, '秒'],
            ].map(([value, unit]) => (
              <div key={unit} className={styles.box}>
                <span className={styles.boxValue}>{value}</span>
                <span className={styles.boxUnit}>{unit}</span>
              </div>
            ))}
          </div>
        </section>
        <section className={styles.info}>
          <div className={styles.infoRow}>
            <span>目标日期</span>
            <strong>
              {dateText} {timeText}
            </strong>
          </div>
          <div className={styles.infoRow}>
            <span>重复规则</span>
            <strong>{repeating ? label : '仅此一次'}</strong>
            <em className={styles.tag}>{repeating ? '自动续期' : '不重复'}</em>
          </div>
        </section>
        <p className={styles.note}>
          {parts.past ? '目标日期已到达，计时会继续为你保留这段时间' : repeating ? `到期后将按“${label}”自动进入下一周期` : '倒计时将在到达目标时刻后转为正计时'}
        </p>
      </div>
    </PaneFrame>
  );
}
