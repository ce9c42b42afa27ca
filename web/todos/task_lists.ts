// Task list types, their labels and icon keys.
import { taskListType } from '../core/model_status';

export type TaskListType = 'NORMAL' | 'TODO' | 'GOAL';

export const TASK_LIST_TYPE_LABELS: Readonly<Record<TaskListType, string>> = {
  NORMAL: '普通清单',
  TODO: '待办清单',
  GOAL: '目标清单',
};

export function defaultTaskListIconKey(type: unknown): string {
  const upper = String(type ?? '').toUpperCase();
  return upper === 'TODO' ? 'mdi:clipboard-check-outline' : upper === 'GOAL' ? 'mdi:target' : 'mdi:briefcase-outline';
}

export function taskListIconKey(list: Record<string, unknown>): string {
  const icon = String(list.icon ?? '').trim();
  return icon || defaultTaskListIconKey(taskListType(list));
}
