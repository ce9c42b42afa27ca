// When a finished run of the main window is recorded: at most once per run, keyed on its start,
// and only with enough focus. The keys live for the page, so a remount does not ask again.
import { MIN_SESSION_SECONDS } from './focus_sessions';
import type { FocusTimerState } from './useFocusTimer';

export type RunOutcome = 'none' | 'reset' | 'dialog';

export const runKey = (state: Pick<FocusTimerState, 'sessionStartTime' | 'completionTimestamp'>) =>
  String(state.sessionStartTime ?? state.completionTimestamp ?? 'run');

const handledRuns = new Set<string>();

/** What a state asks for; a run already recorded or discarded asks for nothing. */
export function completedRunOutcome(
  state: Pick<FocusTimerState, 'status' | 'owner' | 'totalFocusTime' | 'sessionStartTime' | 'completionTimestamp'>,
  handled: ReadonlySet<string> = handledRuns,
): RunOutcome {
  if (state.status !== 'completed' || state.owner === 'tray') return 'none';
  if (state.totalFocusTime < MIN_SESSION_SECONDS) return 'reset';
  return handled.has(runKey(state)) ? 'none' : 'dialog';
}

export function isRunHandled(key: string, handled: ReadonlySet<string> = handledRuns): boolean {
  return handled.has(key);
}

export function markRunHandled(key: string, handled: Set<string> = handledRuns): void {
  handled.add(key);
}

/** Whether the run earns a fruit box: rewards on and a first focus, or 25 rounded minutes. */
export function offersFruitBox(allowRewards: boolean, firstFocus: boolean, seconds: number): boolean {
  return allowRewards && (firstFocus || Math.round(seconds / 60) >= 25);
}

/** The effort line's note. */
export function effortNote(points: number, earned: number, assets: { balance: number; balance_limit: number; today_earned: number; daily_limit: number }): string {
  if (earned <= 0) return '每满 5 分钟获得 1 点';
  if (points <= 0 && assets.balance >= assets.balance_limit) return '余额已达上限';
  if (points <= 0 && assets.today_earned >= assets.daily_limit) return '今日已达上限';
  return '完成后结算';
}
