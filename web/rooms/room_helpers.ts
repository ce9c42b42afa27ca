// Small shared helpers of the focus rooms: categories, the size limit, the wording rewrite of
// service texts, member clocks, duration texts and room pictures.
import type { FocusGroupMember } from './room_types';

export const GROUP_CATEGORIES: readonly { id: number; name: string }[] = [
  { id: -1, name: '全部' },
  { id: 1, name: '学习' },
  { id: 2, name: '运动与健康' },
  { id: 3, name: '自我提升' },
  { id: 4, name: '工作' },
  { id: 0, name: '其他' },
];

export const ROOM_SIZE_LIMIT = 500;
export const MEMBERSHIP_EVENT = 'ziruvivuvu-focus-group-membership';

/** A room at or over the limit (by capacity or by members) cannot be joined. */
export function roomIsFull(group: { capacity?: number; memberCount?: number }): boolean {
  return (group.capacity ?? 0) >= ROOM_SIZE_LIMIT || (group.memberCount ?? 0) >= ROOM_SIZE_LIMIT;
}

const WORDING: readonly [RegExp, string][] = [
  [/专注小组/g, '自习室'],
  [/小组长/g, '室长'],
  [/组长/g, '室长'],
  [/组规/g, '室规'],
  [/组员/g, '成员'],
  [/踢出本小组|踢出组/g, '移出自习室'],
  [/小组/g, '自习室'],
  [/本组/g, '本室'],
];

export function roomText(text: string): string {
  return WORDING.reduce((out, [pattern, replacement]) => out.replace(pattern, replacement), String(text ?? ''));
}

const two = (n: number) => String(n).padStart(2, '0');

export function clockText(seconds: number): string {
  const s = Math.max(0, Math.floor(seconds));
  return `${two(Math.floor(s / 3600))}:${two(Math.floor((s % 3600) / 60))}:${two(s % 60)}`;
}

const finite = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

export function memberClock(member: FocusGroupMember, now: number): string {
  if (!member.focusing && member.todayDurationSeconds === 0) return '休息中';
  let s = finite(member.displaySeconds) ? member.displaySeconds : finite(member.durationSeconds) ? member.durationSeconds : null;
  if (s === null) return '—';
  if (member.clockRate === 1 && finite(member.clockObservedAt)) {
    const until = Math.min(now, finite(member.clockExpiresAt) ? member.clockExpiresAt : now);
    s += Math.max(0, Math.floor((until - member.clockObservedAt) / 1000));
  }
  return clockText(s);
}

export function durationText(seconds: number | null | undefined): string {
  if (!finite(seconds)) return '—';
  const s = Math.max(0, Math.floor(seconds));
  const minutes = Math.floor((s % 3600) / 60);
  return s >= 3600 ? `${Math.floor(s / 3600)}小时${minutes}分钟` : `${Math.floor(s / 60)}分钟`;
}

const BUILT_IN = ['avatar1', 'avatar2', 'avatar3', 'avatar4', 'avatar5', 'avatar6', 'avatar7', 'diy_group_avatar', 'default_avatar'];
export const DEFAULT_GROUP_AVATAR = '/focus-group/default_avatar.png';

function pictureName(value: unknown): string {
  return String(value ?? '')
    .trim()
    .replace(/^(?:[a-z][a-z0-9+.-]*:\/\/[^/]+)?\/?assets\/focus-group\//i, '')
    .replace(/\.png(?:[?#].*)?$/i, '');
}

export function assetUrl(value: unknown): string {
  const name = pictureName(value);
  if (BUILT_IN.includes(name)) return `/focus-group/${name}.png`;
  const text = String(value ?? '').trim();
  if (/^data:image\//i.test(text) || /^https?:\/\//i.test(text)) return text;
  return DEFAULT_GROUP_AVATAR;
}

export function builtInGroupAvatar(value: unknown): string | null {
  const name = pictureName(value);
  return /^avatar[1-7]$/.test(name) ? name : null;
}

export function notifyMembershipChanged(target: EventTarget = window): void {
  target.dispatchEvent(new Event(MEMBERSHIP_EVENT));
}
