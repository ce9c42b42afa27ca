// The card editor's form model: four clock texts and a name, checked in the order the hint
// line shows them, and the goal row that "保存" hands to `saveSleepGoal`.
import { charCount } from '../core/chars';
import { uuid as makeUuid } from '../core/model_ids';
import {
  DEFAULT_SLEEP_CARD_TITLE, DEFAULT_SLEEP_END_MINUTE, DEFAULT_SLEEP_START_MINUTE, DEFAULT_WAKE_END_MINUTE, DEFAULT_WAKE_START_MINUTE,
  SLEEP_CARD_TITLE_MAX, type SleepGoal, validateSleepWindows,
} from './sleep_model';
import { formatMinute } from './sleep_time';

export const SLEEP_GOAL_HINT = '结束时间早于开始时间时，表示持续到次日。每个时段不超过 8 小时。';

export interface SleepGoalForm {
  title: string;
  wakeStart: string;
  wakeEnd: string;
  sleepStart: string;
  sleepEnd: string;
}

/** "HH:mm" with hours up to 23 and minutes up to 59, else none. */
export function parseClock(text: string): number | null {
  const m = /^(\d{2}):(\d{2})$/.exec(text);
  if (!m) return null;
  const h = Number(m[1]);
  const min = Number(m[2]);
  return h <= 23 && min <= 59 ? h * 60 + min : null;
}

export function sleepGoalFormDefaults(goal: SleepGoal | null): SleepGoalForm {
  return {
    title: goal?.card_title || DEFAULT_SLEEP_CARD_TITLE,
    wakeStart: formatMinute(goal?.wake_start_minute ?? DEFAULT_WAKE_START_MINUTE),
    wakeEnd: formatMinute(goal?.wake_end_minute ?? DEFAULT_WAKE_END_MINUTE),
    sleepStart: formatMinute(goal?.sleep_start_minute ?? DEFAULT_SLEEP_START_MINUTE),
    sleepEnd: formatMinute(goal?.sleep_end_minute ?? DEFAULT_SLEEP_END_MINUTE),
  };
}

export function sleepGoalFormError(form: SleepGoalForm): string | null {
  const minutes = [form.wakeStart, form.wakeEnd, form.sleepStart, form.sleepEnd].map(parseClock);
  if (minutes.some((m) => m === null)) return '请填写完整的起床和睡觉时段';
  const [ws, we, ss, se] = minutes as number[];
  const windows = validateSleepWindows(ws, we, ss, se);
  if (windows) return windows;
  const title = form.title.trim();
  if (!title) return '请填写卡片名称';
  if (charCount(title) > SLEEP_CARD_TITLE_MAX) return `卡片名称不能超过 ${SLEEP_CARD_TITLE_MAX} 个字`;
  return null;
}

/** The goal row of a valid form. */
export function sleepGoalFromForm(form: SleepGoalForm, goal: SleepGoal | null, taskListId: string | null, now: number, uuid = makeUuid): SleepGoal {
  return {
    ...(goal ?? {}),
    id: goal?.id ?? uuid(),
    task_list_id: goal ? goal.task_list_id : taskListId,
    card_title: form.title.trim(),
    wake_start_minute: parseClock(form.wakeStart)!,
    wake_end_minute: parseClock(form.wakeEnd)!,
    sleep_start_minute: parseClock(form.sleepStart)!,
    sleep_end_minute: parseClock(form.sleepEnd)!,
    status: 'active',
    created_at: goal?.created_at ?? now,
    updated_at: now,
  };
}
