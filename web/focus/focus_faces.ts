// Texts and small rules of the focus page's faces and side panel: the round caption, the buttons
// by status, the flip face's reading of the clock, the overview figures and the record groups.
import type { FocusTimerMode, FocusTimerStatus } from './timer_ledger';

export type FocusTimerStyle = 'ring' | 'flip' | 'room';

export const TIMER_STYLE_OPTIONS: readonly { value: FocusTimerStyle; label: string }[] = [
  { value: 'ring', label: '圆环' },
  { value: 'flip', label: '翻页' },
  { value: 'room', label: '3D房间' },
];
export const MODE_OPTIONS: readonly { value: FocusTimerMode; label: string }[] = [
  { value: 'pomodoro', label: '番茄钟' },
  { value: 'timer', label: '正计时' },
];
export const FLOAT_DOCK_LAYOUT_OPTIONS = [
  { value: 'vertical', label: '竖条' },
  { value: 'horizontal', label: '横条' },
] as const;

export const FLIP_MS = 800;
export const FOCUS_MAX = 120;
export const REST_MAX = 60;
export const COUNT_MAX = 12;

export function readTimerStyle(value: unknown): FocusTimerStyle {
  return value === 'flip' || value === 'room' ? value : 'ring';
}

export interface CaptionState {
  mode: FocusTimerMode;
  status: FocusTimerStatus;
  completedRounds: number;
  pomodoroCount: number;
}

export function focusRoundCaption(state: CaptionState): string | null {
  if (state.mode !== 'pomodoro' || state.status === 'idle' || state.status === 'completed') return null;
  if (state.status === 'awaiting_rest') return '专注超时';
  if (state.status === 'awaiting_focus') return '休息超时';
  const resting = state.status === 'resting' || state.status === 'resting_paused';
  const n = resting ? state.completedRounds : state.completedRounds + 1;
  const of = state.pomodoroCount > 0 ? ` / ${state.pomodoroCount}` : '';
  return `${resting ? '休息中 · ' : ''}第 ${n}${of} 轮`;
}

export type FocusControlAction = 'pause' | 'resume' | 'stop' | 'skipRest' | 'beginRest' | 'beginNextFocus';

export function focusButtons(status: FocusTimerStatus): { label: string; action: FocusControlAction }[] {
  switch (status) {
    case 'focusing':
      return [{ label: '暂停', action: 'pause' }, { label: '停止', action: 'stop' }];
    case 'paused':
      return [{ label: '继续', action: 'resume' }, { label: '停止', action: 'stop' }];
    case 'resting':
    case 'resting_paused':
      return [{ label: '跳过休息', action: 'skipRest' }, { label: '停止', action: 'stop' }];
    case 'awaiting_rest':
      return [{ label: '开始休息', action: 'beginRest' }, { label: '结束', action: 'stop' }];
    case 'awaiting_focus':
      return [{ label: '继续专注', action: 'beginNextFocus' }, { label: '结束', action: 'stop' }];
    default:
      return [];
  }
}

/** The display text as [hours:]minutes:seconds read into whole seconds. */
export function flipSeconds(displayTime: string): number {
  const parts = displayTime.split(':').map((p) => Number(p));
  if (parts.some((n) => !Number.isFinite(n))) return 0;
  return parts.reduce((total, n) => total * 60 + n, 0);
}

export function flipParts(displayTime: string): { hours: number; minutes: string; seconds: string } {
  const total = Math.max(0, Math.floor(flipSeconds(displayTime)));
  const two = (n: number) => String(n).padStart(2, '0');
  return { hours: Math.floor(total / 3600), minutes: two(Math.floor(total / 60) % 60), seconds: two(total % 60) };
}

export function flipLabel(displayTime: string, resting: boolean): string {
  const { hours, minutes, seconds } = flipParts(displayTime);
  return `${hours > 0 ? `${hours}小时` : ''}${minutes}分${seconds}秒${resting ? '，休息中' : ''}`;
}

/** An overview figure: minutes under 60, else hours with one decimal (none from 600 minutes on). */
export function overviewDuration(minutes: number): { value: string; unit: string } {
  if (minutes < 60) return { value: String(minutes), unit: 'm' };
  const hours = minutes / 60;
  const value = minutes >= 600 ? String(Math.round(hours)) : hours.toFixed(1).replace(/\.0$/, '');
  return { value, unit: 'h' };
}

const WEEKDAYS = ['周日', '周一', '周二', '周三', '周四', '周五', '周六'];

/** "今天", "昨天", "3月5日 周三" or, outside this year, "2025年3月5日 周三". */
export function recordDayHeading(day: Date, today: Date): string {
  const start = (d: Date) => new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();
  const diff = Math.round((start(today) - start(day)) / 86_400_000);
  if (diff === 0) return '今天';
  if (diff === 1) return '昨天';
  const year = day.getFullYear() === today.getFullYear() ? '' : `${day.getFullYear()}年`;
  return `${year}${day.getMonth() + 1}月${day.getDate()}日 ${WEEKDAYS[day.getDay()]}`;
}

export const REFLECTION_DRAFT_KEY = 'ziruvivuvu_focus_reflection_draft';

export function readReflectionDraft(storage: Storage | null): string {
  try {
    return storage?.getItem(REFLECTION_DRAFT_KEY) ?? '';
  } catch {
    return '';
  }
}

/** Stored while it has text; removed when empty. */
export function writeReflectionDraft(text: string, storage: Storage | null): void {
  try {
    if (text) storage?.setItem(REFLECTION_DRAFT_KEY, text);
    else storage?.removeItem(REFLECTION_DRAFT_KEY);
  } catch {
    // A draft is a convenience.
  }
}
