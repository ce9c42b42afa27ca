// Icon keys of task lists: "emoji:" and an emoji, or a collection key such as "mdi:target".
import { taskListType } from '../core/model_status';

export const isEmojiIconKey = (key: unknown): boolean => String(key ?? '').startsWith('emoji:');
export const emojiIconValue = (key: unknown): string => String(key ?? '').replace(/^emoji:/, '');

/** The emoji of an emoji key, else the trimmed key: a bare emoji from another client stays as it is. */
export function iconDisplayValue(key: unknown): string {
  return isEmojiIconKey(key) ? emojiIconValue(key) : String(key ?? '').trim();
}

export function defaultTaskListIconKey(type: unknown): string {
  const upper = String(type ?? '').toUpperCase();
  return upper === 'TODO' ? 'mdi:clipboard-check-outline' : upper === 'GOAL' ? 'mdi:target' : 'mdi:briefcase-outline';
}

export function taskListIconKey(list: Record<string, unknown>): string {
  const icon = String(list.icon ?? '').trim();
  return icon || defaultTaskListIconKey(taskListType(list));
}
