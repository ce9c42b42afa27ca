// The focus page's controls: the start panel with its sliders and presets, the timer settings
// dialog, the "更多" menu and the face and floating-window dialogs.
import { Button, Checkbox, Modal, Slider, Switch } from 'antd';
import { useRef, useState, type ReactNode } from 'react';
import { SegmentedControl, useDismiss, useGuideMenu } from '../../ui';
import {
  COUNT_MAX, FLOAT_DOCK_LAYOUT_OPTIONS, FOCUS_MAX, MODE_OPTIONS, REST_MAX, TIMER_STYLE_OPTIONS, type FocusTimerStyle,
} from '../focus_faces';
import { switchPlanMode, type FocusPlan } from '../focus_targets';
import type { DockLayout } from '../float_dock';
import styles from './focus.module.css';

const clampInt = (value: number, min: number, max: number) => Math.min(max, Math.max(min, Math.round(value)));

export interface DurationControlProps {
  label: string;
  value: number;
  min: number;
  max: number;
  unit: string;
  zeroLabel?: string;
  presets: readonly number[];
  onChange(value: number): void;
}

/** A slider that keeps its own value while dragged and applies it on release or by key. */
export function DurationControl({ label, value, min, max, unit, zeroLabel, presets, onChange }: DurationControlProps) {
  const [draft, setDraft] = useState<number | null>(null);
  const shown = draft ?? value;
  const apply = (v: number) => {
    setDraft(null);
    const next = clampInt(v, min, max);
    if (next !== value) onChange(next);
  };
  return (
    <div className={styles.duration} role="group" aria-label={label}>
      <div className={styles.durationHead}>
        <span>{label}</span>
        <span className={styles.durationValue}>{shown === 0 && zeroLabel ? zeroLabel : `${shown} ${unit}`}</span>
      </div>
      <Slider
        min={min}
        max={max}
        step={1}
        value={shown}
        tooltip={{ open: false }}
        onChange={(v) => setDraft(v)}
        onChangeComplete={(v) => apply(v)}
        aria-label={label}
        onBlur={() => draft !== null && apply(draft)}
      />
      <div className={styles.presets}>
        {presets.map((p) => (
          <button key={p} type="button" className={styles.preset} aria-pressed={value === p} onClick={() => apply(p)}>
            {p === 0 && zeroLabel ? zeroLabel : p}
          </button>
        ))}
      </div>
    </div>
  );
}

export interface FocusStartPanelProps {
  selection: ReactNode;
  plan: FocusPlan;
  onChange(plan: FocusPlan): void;
  onStart(): void;
}

export function FocusStartPanel({ selection, plan, onChange, onStart }: FocusStartPanelProps) {
  const timer = plan.mode === 'timer';
  return (
    <section className={styles.startPanel} aria-label="专注准备" data-guide="focus-setup">
      <h2 className={styles.sectionTitle}>专注准备</h2>
      {selection}
      {timer ? (
        <>
          <DurationControl label="目标时长" value={plan.focusMinutes} min={0} max={240} unit="分钟" zeroLabel="持续计时"
            presets={[0, 30, 60, 120]} onChange={(v) => onChange({ ...plan, focusMinutes: v })} />
          <p className={styles.hint}>设定目标后到点自动结束，持续计时则由你决定何时结束。</p>
        </>
      ) : (
        <>
          <DurationControl label="专注时长" value={plan.focusMinutes} min={5} max={120} unit="分钟" presets={[15, 25, 45, 60]}
            onChange={(v) => onChange({ ...plan, focusMinutes: v })} />
          <DurationControl label="休息时长" value={plan.restMinutes} min={1} max={60} unit="分钟" presets={[5, 10, 15, 20]}
            onChange={(v) => onChange({ ...plan, restMinutes: v })} />
          <DurationControl label="专注轮次" value={plan.pomodoroCount} min={0} max={Math.max(12, plan.pomodoroCount)} unit="轮"
            zeroLabel="无限轮" presets={[0, 1, 2, 4]} onChange={(v) => onChange({ ...plan, pomodoroCount: v })} />
          <Checkbox checked={plan.autoNext} onChange={(e) => onChange({ ...plan, autoNext: e.target.checked })}>
            自动进入休息和下一轮专注
          </Checkbox>
        </>
      )}
      <Button
        type="primary"
        size="large"
        className={styles.startButton}
        onClick={() => {
          (document.activeElement as HTMLElement | null)?.blur?.();
          onStart();
        }}
      >
        开始专注
      </Button>
    </section>
  );
}

export interface StepperProps {
  label: string;
  value: number;
  min: number;
  max: number;
  format?: (value: number) => string;
  onChange(value: number): void;
}

export function Stepper({ label, value, min, max, format, onChange }: StepperProps) {
  return (
    <div className={styles.stepper} role="group" aria-label={label}>
      <span className={styles.stepperLabel}>{label}</span>
      <button type="button" aria-label={`减少${label}`} disabled={value <= min} onClick={() => onChange(Math.max(min, value - 1))}>
        −
      </button>
      <span className={styles.stepperValue}>{format ? format(value) : value}</span>
      <button type="button" aria-label={`增加${label}`} disabled={value >= max} onClick={() => onChange(Math.min(max, value + 1))}>
        +
      </button>
    </div>
  );
}

export function FocusTimerSettingsDialog({ plan, onApply, onClose }: { plan: FocusPlan; onApply(plan: FocusPlan): void; onClose(): void }) {
  const [draft, setDraft] = useState(plan);
  const minutes = (v: number) => `${v} 分钟`;
  return (
    <Modal open title="计时设置" onCancel={onClose} width={420} destroyOnHidden
      footer={[
        <Button autoInsertSpace={false} key="cancel" onClick={onClose}>取消</Button>,
        <Button autoInsertSpace={false} key="ok" type="primary" onClick={() => { onApply(draft); onClose(); }}>确定</Button>,
      ]}>
      <p className={styles.hint}>只影响下一次开始。进行中的这一轮不会被改动。</p>
      <div className={styles.settingRow}>
        <span>计时方式</span>
        <SegmentedControl value={draft.mode} options={MODE_OPTIONS.map((o) => ({ ...o }))} onChange={(m) => setDraft(switchPlanMode(draft, m))} ariaLabel="计时方式" />
      </div>
      {draft.mode === 'pomodoro' ? (
        <>
          <Stepper label="单个番茄" value={draft.focusMinutes} min={5} max={FOCUS_MAX} format={minutes} onChange={(v) => setDraft({ ...draft, focusMinutes: v })} />
          <Stepper label="休息" value={draft.restMinutes} min={1} max={REST_MAX} format={minutes} onChange={(v) => setDraft({ ...draft, restMinutes: v })} />
          <Stepper label="番茄个数" value={draft.pomodoroCount} min={0} max={Math.max(COUNT_MAX, plan.pomodoroCount)}
            format={(v) => (v === 0 ? '无限' : `${v} 个`)} onChange={(v) => setDraft({ ...draft, pomodoroCount: v })} />
          <div className={styles.settingRow}>
            <div>
              <div>自动进入下一状态</div>
              <p className={styles.hint}>专注结束自动休息，休息结束自动开始下一轮。关闭后继续计算超时，直到手动切换。</p>
            </div>
            <Switch checked={draft.autoNext} aria-label="自动进入下一状态" onChange={(v) => setDraft({ ...draft, autoNext: v })} />
          </div>
        </>
      ) : (
        <>
          <Stepper label="目标时长" value={draft.focusMinutes} min={0} max={240} format={(v) => (v === 0 ? '不限时长' : minutes(v))}
            onChange={(v) => setDraft({ ...draft, focusMinutes: v, restMinutes: 0 })} />
          <p className={styles.hint}>设定目标后，到点自动结束；不限时长则持续累加，直到手动结束。</p>
        </>
      )}
    </Modal>
  );
}

export interface TimerStyleMenuProps {
  value: FocusTimerStyle;
  onOpenStyle(): void;
  onEnterImmersive(): void;
  onOpenSettings(): void;
  settingsEnabled: boolean;
  floatDockLayout: DockLayout | null;
  onOpenFloatDock(): void;
}

export function TimerStyleMenu({ value, onOpenStyle, onEnterImmersive, onOpenSettings, settingsEnabled, floatDockLayout, onOpenFloatDock }: TimerStyleMenuProps) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement | null>(null);
  const button = useRef<HTMLButtonElement | null>(null);
  // An interface guide may hold the menu open to show what it holds.
  const held = useGuideMenu(button, () => setOpen(false));
  const shown = open || held;
  useDismiss(open, root, () => setOpen(false));
  const pick = (fn: () => void) => () => {
    setOpen(false);
    fn();
  };
  const styleLabel = TIMER_STYLE_OPTIONS.find((o) => o.value === value)?.label;
  const layoutLabel = FLOAT_DOCK_LAYOUT_OPTIONS.find((o) => o.value === floatDockLayout)?.label;
  return (
    <div className={styles.menuRoot} ref={root}>
      <Button autoInsertSpace={false} ref={button} data-guide="focus-menu" onClick={() => setOpen(!open)} aria-expanded={shown} aria-haspopup="menu">更多</Button>
      {shown ? (
        <div className={styles.menu} role="menu" data-guide="focus-menu-content">
          <button type="button" role="menuitem" disabled={!settingsEnabled} title={settingsEnabled ? undefined : '专注进行中，结束后再调整'} onClick={pick(onOpenSettings)}>
            计时设置
          </button>
          <button type="button" role="menuitem" onClick={pick(onOpenStyle)}>
            计时器样式<span className={styles.menuValue}>{styleLabel}</span>
          </button>
          {floatDockLayout ? (
            <button type="button" role="menuitem" onClick={pick(onOpenFloatDock)}>
              悬浮窗设置<span className={styles.menuValue}>{layoutLabel}</span>
            </button>
          ) : null}
          <hr className={styles.menuSeparator} />
          <button type="button" role="menuitem" disabled={settingsEnabled} title={settingsEnabled ? '开始专注后可进入沉浸式' : undefined} onClick={pick(onEnterImmersive)}>
            进入沉浸式
          </button>
        </div>
      ) : null}
    </div>
  );
}

export function FocusTimerStyleDialog({ value, onApply, onClose }: { value: FocusTimerStyle; onApply(v: FocusTimerStyle): void; onClose(): void }) {
  const [draft, setDraft] = useState(value);
  return (
    <Modal open title="计时器样式" onCancel={onClose} width={400} destroyOnHidden
      footer={[
        <Button autoInsertSpace={false} key="cancel" onClick={onClose}>取消</Button>,
        <Button autoInsertSpace={false} key="ok" type="primary" onClick={() => { onApply(draft); onClose(); }}>确定</Button>,
      ]}>
      <SegmentedControl value={draft} options={TIMER_STYLE_OPTIONS.map((o) => ({ ...o }))} onChange={setDraft} ariaLabel="计时器样式" />
    </Modal>
  );
}

export interface FloatDockPrefs {
  layout: DockLayout;
  showSeconds: boolean;
}

export function FocusFloatDockDialog({ value, onApply, onClose }: { value: FloatDockPrefs; onApply(v: FloatDockPrefs): void; onClose(): void }) {
  const [draft, setDraft] = useState(value);
  return (
    <Modal open title="悬浮窗设置" onCancel={onClose} width={420} destroyOnHidden
      footer={[
        <Button autoInsertSpace={false} key="cancel" onClick={onClose}>取消</Button>,
        <Button autoInsertSpace={false} key="ok" type="primary" onClick={() => { onApply(draft); onClose(); }}>确定</Button>,
      ]}>
      <div className={styles.settingRow}>
        <div>
          <div>贴边折叠样式</div>
          <p className={styles.hint}>悬浮窗贴着屏幕左右边缘时收起的样子</p>
        </div>
        <SegmentedControl value={draft.layout} options={FLOAT_DOCK_LAYOUT_OPTIONS.map((o) => ({ ...o }))} onChange={(layout) => setDraft({ ...draft, layout })} ariaLabel="贴边折叠样式" />
      </div>
      <div className={styles.settingRow}>
        <div>
          <div>折叠时显示秒数</div>
          <p className={styles.hint}>关闭后只显示分钟</p>
        </div>
        <Switch checked={draft.showSeconds} aria-label="折叠时显示秒数" onChange={(showSeconds) => setDraft({ ...draft, showSeconds })} />
      </div>
    </Modal>
  );
}
