// The rules of the room screens without React: the directory search timing, the join limits,
// the room editor's checks and fields, the avatar crop, the rules text and editor payload, the
// rank and attendance ranges, and the detail poll. Dates are local day keys "YYYY-MM-DD".
import dayjs from 'dayjs';
import { durationText, GROUP_CATEGORIES, roomIsFull } from './room_helpers';
import type { FocusGroup, FocusGroupFields, FocusGroupLimits, FocusGroupPublicity, FocusGroupRules } from './room_types';

/** The page's timers; tests pass fake ones. */
export interface RoomTimers {
  setTimeout: (fn: () => void, ms: number) => unknown;
  clearTimeout: (handle: unknown) => void;
}

export const pageTimers: RoomTimers = {
  setTimeout: (fn, ms) => globalThis.setTimeout(fn, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
};

// Directory -------------------------------------------------------------------------------------

export const SEARCH_DEBOUNCE_MS = 450;
export const DIRECTORY_PAGE = 20;

export interface DirectoryFilter {
  category: number;
  query: string;
}

/**
 * Runs the directory query on every change: 450 ms after the last change while text is typed,
 * at once for an empty text. A newer change cancels a pending one, and the answer of a query that
 * a newer one replaced is dropped.
 */
export function createDirectorySearch<T>(
  load: (filter: DirectoryFilter) => Promise<T>,
  show: (result: T | null) => void,
  timers: RoomTimers = pageTimers,
) {
  let pending: unknown = null;
  let generation = 0;
  const run = (filter: DirectoryFilter, ticket: number) => {
    pending = null;
    load({ category: filter.category, query: filter.query.trim() }).then(
      (result) => ticket === generation && show(result),
      () => ticket === generation && show(null),
    );
  };
  return {
    change(filter: DirectoryFilter) {
      generation += 1;
      const ticket = generation;
      if (pending !== null) timers.clearTimeout(pending);
      pending = null;
      if (filter.query.trim() === '') run(filter, ticket);
      else pending = timers.setTimeout(() => run(filter, ticket), SEARCH_DEBOUNCE_MS);
    },
    stop() {
      generation += 1;
      if (pending !== null) timers.clearTimeout(pending);
      pending = null;
    },
  };
}

export function categoryName(id: number | null | undefined, unknown = '其他'): string {
  return GROUP_CATEGORIES.find((c) => c.id >= 0 && c.id === id)?.name ?? unknown;
}

// Joining ---------------------------------------------------------------------------------------

export const JOIN_SIZE_MESSAGE = '无法加入500人以上的自习室哦~';
export const JOIN_LIMIT_MESSAGE = '最多只能加入5个自习室~';
export const CREATE_LIMIT_MESSAGE = '最多创建10个自习室~';

/** Why the room cannot be joined, checked before any password is asked; null when it can. */
export function joinRefusal(group: Pick<FocusGroup, 'capacity' | 'memberCount'>, limits: FocusGroupLimits | null | undefined): string | null {
  if (roomIsFull(group)) return JOIN_SIZE_MESSAGE;
  if (limits && limits.joinedCount >= limits.joinLimit) return JOIN_LIMIT_MESSAGE;
  return null;
}

export function createRefusal(limits: FocusGroupLimits | null | undefined): string | null {
  return limits && limits.createdCount >= limits.createLimit ? CREATE_LIMIT_MESSAGE : null;
}

/** The join arguments: the code the room was found by wins over the room's own. */
export function joinAccess(group: Pick<FocusGroup, 'inviteCode'>, password: string, foundByCode?: string | null) {
  return { password, inviteCode: (foundByCode ?? '').trim() || group.inviteCode || '' };
}

// Room editor -----------------------------------------------------------------------------------

export const AVATAR_NAMES = ['avatar1', 'avatar2', 'avatar3', 'avatar4', 'avatar5', 'avatar6', 'avatar7'] as const;
export const CAPACITY_PRESETS = [20, 50, 100, 200, 300] as const;
export const NAME_MAX = 20;
export const INTRODUCTION_MAX = 500;
export const PASSWORD_MAX = 8;

export interface EditorValues {
  name: string;
  introduction: string;
  capacity: number | null;
  category: number;
  public: boolean;
  passwordEnabled: boolean;
  password: string;
  /** A built-in name ("avatar1" …) or a picture (data URL or stored value). */
  avatar: string;
}

export function editorStart(group: FocusGroup | null, builtIn: (value: unknown) => string | null): EditorValues {
  return {
    name: group?.name ?? '',
    introduction: group?.introduction ?? '',
    capacity: group?.capacity ?? 50,
    category: group?.category ?? 0,
    public: group?.public ?? true,
    passwordEnabled: Boolean(group?.passwordRequired),
    password: '',
    avatar: (group && (builtIn(group.avatar) ?? group.avatar)) || 'avatar1',
  };
}

const printableAscii = (text: string) => /^[\x21-\x7e]{1,8}$/.test(text);

/** The first failing check of "保存", in the order the user reads the form; null when it may be saved. */
export function editorError(values: EditorValues, hadPassword: boolean): string | null {
  if (!values.name.trim()) return '自习室名称不能为空';
  if (values.introduction.trim().length > INTRODUCTION_MAX) return '简介不能超过500字';
  const c = values.capacity;
  if (c === null || !Number.isInteger(c) || c < 2 || c > 300) return '请输入2～300的整数';
  if (!hadPassword && values.passwordEnabled && !printableAscii(values.password.trim())) return '最多8位英文字母、数字或符号';
  return null;
}

export function editorFields(values: EditorValues): FocusGroupFields {
  const builtIn = (AVATAR_NAMES as readonly string[]).includes(values.avatar);
  return {
    name: values.name.trim(),
    introduction: values.introduction.trim(),
    capacity: values.capacity ?? 0,
    category: values.category,
    public: values.public,
    passwordEnabled: values.passwordEnabled,
    password: values.password.trim(),
    avatar: builtIn ? `/assets/focus-group/${values.avatar}.png` : values.avatar,
  };
}

// Custom avatar ---------------------------------------------------------------------------------

export const AVATAR_SIZE = 256;
export const AVATAR_QUALITY = 0.86;
export const AVATAR_MAX_BYTES = 20 * 1024 * 1024;
const AVATAR_TYPES = ['image/png', 'image/jpeg', 'image/webp'];

export function avatarFileError(file: { type: string; size: number }): string | null {
  if (!AVATAR_TYPES.includes(file.type)) return '请选择 PNG、JPEG 或 WebP 图片';
  if (file.size > AVATAR_MAX_BYTES) return '请选择20MB以内的图片';
  return null;
}

/** The centred square of a picture: where it starts and its side. */
export function centreSquare(width: number, height: number) {
  const side = Math.min(width, height);
  return { x: Math.floor((width - side) / 2), y: Math.floor((height - side) / 2), side };
}

export interface AvatarCanvas {
  width: number;
  height: number;
  getContext(kind: '2d'): { drawImage(...args: unknown[]): void } | null;
  toDataURL(type: string, quality: number): string;
}

/** Draws the centred square of `image` on a 256×256 canvas and encodes it as a JPEG data URL. */
export function cropAvatar(image: { width: number; height: number }, canvas: AvatarCanvas): string {
  const { x, y, side } = centreSquare(image.width, image.height);
  canvas.width = AVATAR_SIZE;
  canvas.height = AVATAR_SIZE;
  const context = canvas.getContext('2d');
  if (!context || side <= 0) throw new Error('图片读取失败');
  context.drawImage(image, x, y, side, side, 0, 0, AVATAR_SIZE, AVATAR_SIZE);
  return canvas.toDataURL('image/jpeg', AVATAR_QUALITY);
}

/** A picked file as the room's picture; every failure but the two checks reads "图片读取失败". */
export async function readAvatarFile(file: File): Promise<string> {
  const refused = avatarFileError(file);
  if (refused) throw new Error(refused);
  try {
    const bitmap = await createImageBitmap(file);
    try {
      return cropAvatar(bitmap, document.createElement('canvas') as unknown as AvatarCanvas);
    } finally {
      bitmap.close();
    }
  } catch {
    throw new Error('图片读取失败');
  }
}

// Rules -----------------------------------------------------------------------------------------

export const WEEKDAY_CHARS = ['一', '二', '三', '四', '五', '六', '日'] as const;

export function rulesText(rules: FocusGroupRules | null | undefined): string {
  if (!rules?.enabled) return '暂无室规';
  const weekly = rules.checkType === 'week';
  const minutes = (weekly ? rules.minimumWeekMinutes : rules.minimumDayMinutes) || 0;
  const head = weekly
    ? `每周${WEEKDAY_CHARS[(rules.weekday || 7) - 1] ?? '日'} ${rules.time}检查7天内专注总时长`
    : `每天 ${rules.time}检查当日专注时长`;
  const lines = [`${head}，不小于${durationText(Math.round((minutes / 60) * 3600))}`, '— 专注时长不包括手动输入的专注时段'];
  const skips = [rules.skipWeekend && '周末', rules.skipHoliday && '节假日'].filter(Boolean);
  if (skips.length) lines.push(`— 跳过${skips.join('、')}`);
  lines.push(`— 违反者将${rules.handling === 'kick' ? '公示并由室长手动确认移除' : '公示但不处理'}`);
  return lines.join('\n');
}

export function leaveRemaining(rules: FocusGroupRules): number {
  return rules.leaveCalendar?.remaining ?? rules.leaveRemaining ?? 0;
}

export function publicityTitle(p: FocusGroupPublicity | null | undefined): string {
  if (!p) return '违规者公示';
  if (p.checkType === 'week') return `周${WEEKDAY_CHARS[(p.weekday || 7) - 1] ?? '日'}  ${p.time}  前7天 违规者公示`;
  const day = p.date ? dayjs(p.date) : null;
  return day?.isValid() ? `${day.month() + 1}月${day.date()}日 ${p.time}前 违规者公示` : '违规者公示';
}

/** Day keys in a holiday text: split at commas (also "，") and white space; anything else is dropped. */
export function parseHolidayDates(text: string): string[] {
  return text.split(/[,，\s]+/).filter((part) => /^\d{4}-\d{2}-\d{2}$/.test(part));
}

export interface RulesDraft {
  enabled: boolean;
  checkType: 'day' | 'week';
  time: string;
  weekday: number;
  /** Required hours of the current check type, as typed. */
  hours: number | null;
  minimumDayMinutes: number;
  minimumWeekMinutes: number;
  skipWeekend: boolean;
  skipHoliday: boolean;
  holidayText: string;
  leaveTimes: number;
  handling: 'kick' | 'public';
}

export function rulesDraft(rules: FocusGroupRules): RulesDraft {
  const checkType = rules.checkType === 'week' ? 'week' : 'day';
  const minutes = checkType === 'week' ? rules.minimumWeekMinutes : rules.minimumDayMinutes;
  return {
    enabled: true,
    checkType,
    time: rules.time || '22:00',
    weekday: rules.weekday || 7,
    hours: (minutes || 0) / 60,
    minimumDayMinutes: rules.minimumDayMinutes || 0,
    minimumWeekMinutes: rules.minimumWeekMinutes || 0,
    skipWeekend: Boolean(rules.skipWeekend),
    skipHoliday: Boolean(rules.skipHoliday),
    holidayText: (rules.holidayDates ?? []).join(', '),
    leaveTimes: rules.leaveTimes || 0,
    handling: rules.handling === 'kick' ? 'kick' : 'public',
  };
}

export const hoursToMinutes = (hours: number | null | undefined) =>
  typeof hours === 'number' && Number.isFinite(hours) && hours > 0 ? Math.round(hours * 60) : 0;

export const clampLeaveTimes = (n: number | null | undefined) =>
  Math.min(7, Math.max(0, Math.round(typeof n === 'number' && Number.isFinite(n) ? n : 0)));

/** What "保存" sends: the current type's minutes from the hours; weekly checks skip and leave nothing. */
export function rulesPayload(d: RulesDraft) {
  const weekly = d.checkType === 'week';
  const minutes = hoursToMinutes(d.hours);
  return {
    enabled: d.enabled,
    checkType: d.checkType,
    time: d.time,
    weekday: d.weekday,
    minimumMinutes: minutes,
    minimumDayMinutes: weekly ? d.minimumDayMinutes : minutes,
    minimumWeekMinutes: weekly ? minutes : d.minimumWeekMinutes,
    skipWeekend: weekly ? false : d.skipWeekend,
    skipHoliday: weekly ? false : d.skipHoliday,
    holidayDates: parseHolidayDates(d.holidayText),
    leaveTimes: weekly ? 0 : clampLeaveTimes(d.leaveTimes),
    handling: d.handling,
  };
}

// Ranges ----------------------------------------------------------------------------------------

export type RankMode = 'DAY' | 'WEEK' | 'MONTH' | 'CUSTOM';
export const DAY_KEY = 'YYYY-MM-DD';
const key = (d: dayjs.Dayjs) => d.format(DAY_KEY);
/** Monday of the day's week. */
const monday = (d: dayjs.Dayjs) => d.subtract((d.day() + 6) % 7, 'day');

export function todayKey(now: number): string {
  return key(dayjs(now));
}

export function rankRange(mode: RankMode, date: string, start?: string, end?: string): { start: string; end: string } {
  const d = dayjs(date);
  switch (mode) {
    case 'WEEK': {
      const first = monday(d);
      return { start: key(first), end: key(first.add(6, 'day')) };
    }
    case 'MONTH':
      return { start: key(d.startOf('month')), end: key(d.endOf('month')) };
    case 'CUSTOM':
      return { start: start ?? date, end: end ?? date };
    default:
      return { start: date, end: date };
  }
}

/** The anchor day one period back (−1) or on (+1): a day, 7 days, or the first of a month. */
export function shiftRankDate(mode: RankMode, date: string, step: -1 | 1): string {
  const d = dayjs(date);
  if (mode === 'MONTH') return key(d.startOf('month').add(step, 'month'));
  return key(d.add(step * (mode === 'WEEK' ? 7 : 1), 'day'));
}

/** The custom range after one end moved: never after today, and the other end follows. */
export function customRange(start: string, end: string, moved: 'start' | 'end', today: string) {
  const s = start > today ? today : start;
  const e = end > today ? today : end;
  if (s > e) return moved === 'start' ? { start: s, end: s } : { start: e, end: e };
  return { start: s, end: e };
}

export function defaultCustomRange(today: string) {
  return { start: key(dayjs(today).subtract(6, 'day')), end: today };
}

export function rangeLabel(start: string, end: string): string {
  const dots = (k: string) => k.replace(/-/g, '.');
  return start === end ? dots(start) : `${dots(start)} ~ ${dots(end)}`;
}

// Attendance ------------------------------------------------------------------------------------

export type AttendancePeriod = 'week' | 'day';

export function attendanceEnd(period: AttendancePeriod, date: string): string {
  return period === 'week' ? key(monday(dayjs(date)).add(6, 'day')) : date;
}

export function shiftAttendance(period: AttendancePeriod, date: string, step: -1 | 1, today: string): string {
  const next = key(dayjs(date).add(step * (period === 'week' ? 7 : 1), 'day'));
  return next > today ? today : next;
}

/** Where an interval sits on the 24-hour track, in percent of its width. */
export function intervalPlacement(startMinute: number, endMinute: number) {
  return { left: startMinute / 14.4, width: Math.max(0.4, (endMinute - startMinute) / 14.4) };
}

export function attendanceCellText(cell: { status: string; seconds: number } | undefined): string {
  if (cell && cell.seconds > 0) return `${(cell.seconds / 3600).toFixed(1)}h`;
  if (cell?.status === 'leave') return '假';
  return '—';
}

export function weekdayHead(date: string): { day: string; date: string } {
  const d = dayjs(date);
  return { day: `周${WEEKDAY_CHARS[(d.day() + 6) % 7]}`, date: `${d.month() + 1}/${d.date()}` };
}

// Detail ----------------------------------------------------------------------------------------

export const DETAIL_POLL_MS = 5_000;

export function shareText(group: Pick<FocusGroup, 'name' | 'inviteCode'>): string {
  return `邀请你加入自习室「${group.name}」\n自习室邀请码：${group.inviteCode}`;
}

export function shortName(name: string): string {
  const chars = Array.from(name ?? '');
  return chars.length > 4 ? `${chars.slice(0, 4).join('')}...` : chars.join('');
}

export interface DetailPollOptions {
  load: () => Promise<void>;
  /** Called once per run of failures (not again until a poll succeeded). */
  onFailure: (error: unknown) => void;
  timers?: RoomTimers;
  doc?: Pick<Document, 'visibilityState' | 'addEventListener' | 'removeEventListener'>;
  interval?: number;
}

/**
 * Polls at once and every 5 s while the document is visible; a hidden window does not poll and
 * polls at once when it shows again. Polls never overlap.
 */
export function startDetailPoll({ load, onFailure, timers = pageTimers, doc = document, interval = DETAIL_POLL_MS }: DetailPollOptions) {
  let handle: unknown = null;
  let stopped = false;
  let running = false;
  let failed = false;
  const visible = () => doc.visibilityState !== 'hidden';
  const schedule = () => {
    if (!stopped && visible()) handle = timers.setTimeout(tick, interval);
  };
  async function tick() {
    handle = null;
    if (stopped || running || !visible()) return;
    running = true;
    try {
      await load();
      failed = false;
    } catch (error) {
      if (!stopped && !failed) onFailure(error);
      failed = true;
    } finally {
      running = false;
    }
    schedule();
  }
  const onVisibility = () => {
    if (handle !== null) timers.clearTimeout(handle);
    handle = null;
    if (visible()) void tick();
  };
  doc.addEventListener('visibilitychange', onVisibility);
  void tick();
  return {
    stop() {
      stopped = true;
      if (handle !== null) timers.clearTimeout(handle);
      handle = null;
      doc.removeEventListener('visibilitychange', onVisibility);
    },
    /** Polls now (after an action), unless a poll is under way. */
    now() {
      if (handle !== null) timers.clearTimeout(handle);
      handle = null;
      void tick();
    },
  };
}
