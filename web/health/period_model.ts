// The menstrual-cycle card: its settings and day records, the option tables, the cycle
// reconstruction and day-state prediction, the texts of the card and the patch builders.
// Dates are local "YYYY-MM-DD" keys; day arithmetic counts whole calendar days.
import { cardSlotUpdates } from '../core/card_slots';
import { charCount } from '../core/chars';
import { uuid as makeUuid } from '../core/model_ids';
import { type EntityPatch, stampAfter } from '../core/patch_stamp';
import type { SyncData, SyncRow } from '../core/sync_data';
import { dateKey, timestampMillis } from '../core/time';
import { addDays, daysFrom, formatMinute, systemTimeZone } from './sleep_time';

export const DEFAULT_PERIOD_CARD_NAME = '生理期记录';
export const PERIOD_NAME_MAX = 10;
export const PERIOD_JOURNAL_MAX = 200;
export const MAX_PERIOD_REMINDERS = 3;
export const FUTURE_DATE_ERROR = '未来日期不能记录哦！';

export interface PeriodSettings {
  id: string;
  taskListId: string | null;
  name: string;
  cycleDays: number;
  periodDays: number;
  intelligent: boolean;
  appearance: number;
  reminderMinutes: number[];
  timezoneId: string;
  createdAt: number;
  updatedAt: number;
}

export interface PeriodRecord {
  id: string;
  settingsId: string;
  date: string;
  isStart: boolean;
  isEnd: boolean;
  bloodLoss: number;
  cramps: number;
  love: number;
  mood: number;
  head: number[];
  stomach: number[];
  body: number[];
  other: number[];
  journal: string;
  createdAt: number;
  updatedAt: number;
}

export type OptionGroup = 'love' | 'mood' | 'head' | 'stomach' | 'body' | 'other';

export interface PeriodOption {
  id: number;
  name: string;
  image: string;
}

const picture = (name: string) => `/period/${name}.png`;
const table = (names: string[], image: (i: number) => string): PeriodOption[] => names.map((name, id) => ({ id, name, image: picture(image(id)) }));

const OPTION_TABLES: Record<OptionGroup, PeriodOption[]> = {
  love: table(['无措施', '避孕套', '避孕药', '体外排精'], (i) => `period_love_${i}`),
  mood: table(['超开心', '开心', '平静', '难过', '愤怒'], (i) => `period_mood_${i}`),
  head: table(['头疼', '头晕', '粉刺', '发热', '失眠'], (i) => `period_${i + 1}`),
  stomach: table(['呕吐', '腹泻', '便秘', '食欲不振', '食欲大增'], (i) => `period_${i + 6}`),
  body: table(['腹痛', '小腹坠胀', '乳房胀痛', '皮肤干燥', '浮肿', '背痛', '腰痛', '全身酸痛'], (i) => `period_${i + 11}`),
  other: table(['白带异常', '点滴出血', '疲倦', '感冒'], (i) => `period_${i + 19}`),
};

export const OPTION_GROUP_LABELS: Record<OptionGroup, string> = {
  love: '爱爱', mood: '心情', head: '头部', stomach: '肠胃', body: '身体', other: '其他',
};

export const SYMPTOM_GROUPS: readonly { key: 'head' | 'stomach' | 'body' | 'other'; label: string }[] = [
  { key: 'head', label: '头部' }, { key: 'stomach', label: '肠胃' }, { key: 'body', label: '身体' }, { key: 'other', label: '其他' },
];

export const FLOW_ICON = picture('period_bleed');
export const CRAMPS_ICON = picture('period_cramps');
/** Flow and cramps are stored 0..4 and shown as "级" 1..5. */
export const LEVEL_COUNT = 5;

export function options(group: OptionGroup): PeriodOption[] {
  return OPTION_TABLES[group];
}

type Obj = Record<string, unknown>;
const isObj = (v: unknown): v is Obj => typeof v === 'object' && v !== null && !Array.isArray(v);

function dataOf(row: Obj): Obj {
  if (isObj(row.data)) return row.data;
  if (typeof row.data === 'string') {
    try {
      const parsed: unknown = JSON.parse(row.data);
      return isObj(parsed) ? parsed : {};
    } catch {
      return {};
    }
  }
  return {};
}

const intOr = (v: unknown, fallback: number) => (typeof v === 'number' && Number.isFinite(v) ? v : fallback);
const ids = (v: unknown) => (Array.isArray(v) ? v.filter((x): x is number => Number.isInteger(x)) : []);

export function toSettings(row: Obj): PeriodSettings {
  const d = dataOf(row);
  return {
    id: String(row.id ?? ''),
    taskListId: row.parent_id === null || row.parent_id === undefined ? null : String(row.parent_id),
    name: typeof d.name === 'string' ? d.name : DEFAULT_PERIOD_CARD_NAME,
    cycleDays: intOr(d.cycleDays, 0),
    periodDays: intOr(d.periodDays, 0),
    intelligent: d.intelligent === true,
    appearance: intOr(d.appearance, 0),
    reminderMinutes: Array.isArray(d.reminderMinutes) ? d.reminderMinutes.filter((m): m is number => typeof m === 'number') : [],
    timezoneId: typeof d.timezoneId === 'string' && d.timezoneId ? d.timezoneId : 'Asia/Shanghai',
    createdAt: timestampMillis(row.created_at),
    updatedAt: timestampMillis(row.updated_at),
  };
}

export function emptyRecord(settingsId: string, date: string): PeriodRecord {
  return {
    id: `${settingsId}:${date}`, settingsId, date, isStart: false, isEnd: false, bloodLoss: -1, cramps: -1, love: -1, mood: -1,
    head: [], stomach: [], body: [], other: [], journal: '', createdAt: 0, updatedAt: 0,
  };
}

export function toRecord(row: Obj): PeriodRecord {
  const d = dataOf(row);
  const settingsId = String(row.parent_id ?? '');
  const date = String(row.record_date ?? '');
  return {
    ...emptyRecord(settingsId, date),
    id: String(row.id ?? `${settingsId}:${date}`),
    isStart: d.isStart === true,
    isEnd: d.isEnd === true,
    bloodLoss: intOr(d.bloodLoss, -1),
    cramps: intOr(d.cramps, -1),
    love: intOr(d.love, -1),
    mood: intOr(d.mood, -1),
    head: ids(d.head),
    stomach: ids(d.stomach),
    body: ids(d.body),
    other: ids(d.other),
    journal: typeof d.journal === 'string' ? d.journal : '',
    createdAt: timestampMillis(row.created_at),
    updatedAt: timestampMillis(row.updated_at),
  };
}

export function isEmptyRecord(r: PeriodRecord): boolean {
  return !r.isStart && !r.isEnd && r.bloodLoss === -1 && r.cramps === -1 && r.love === -1 && r.mood === -1 &&
    !r.head.length && !r.stomach.length && !r.body.length && !r.other.length && !r.journal.trim();
}

const rows = (data: SyncData, key: string): SyncRow[] => (Array.isArray(data[key]) ? (data[key] as SyncRow[]) : []);
const sameId = (a: unknown, b: unknown) => String(a ?? '') === String(b ?? '');

export function cardsForList(data: SyncData, listId: string): PeriodSettings[] {
  const slotOrder = (id: string) => {
    const slot = rows(data, 'task_items').find((s) => s.type === 'PERIOD_RECORD' && sameId(s.entity_id, id) && s.status === 'active');
    return slot ? Number(slot.sort_order) || 0 : 0;
  };
  return rows(data, 'period_settings')
    .filter((r) => r.status === 'active' && sameId(r.parent_id, listId))
    .map(toSettings)
    .sort((a, b) => slotOrder(a.id) - slotOrder(b.id) || a.createdAt - b.createdAt);
}

export function recordsOf(data: SyncData, settingsId: string): PeriodRecord[] {
  return rows(data, 'period_records')
    .filter((r) => r.status === 'active' && sameId(r.parent_id, settingsId))
    .map(toRecord)
    .sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0));
}

export const shift = addDays;
export const distance = daysFrom;

export interface PeriodCycle {
  start: string;
  nextStart: string | null;
  observedEnd: string | null;
  end: string;
  periodLength: number;
  cycleLength: number;
  complete: boolean;
}

const roundedMean = (xs: number[]) => Math.round(xs.reduce((s, x) => s + x, 0) / xs.length);

function baseLengths(settings: PeriodSettings, list: readonly PeriodCycle[]) {
  const complete = list.filter((c) => c.complete);
  const learn = settings.intelligent && complete.length > 0;
  return {
    cycle: learn ? roundedMean(complete.map((c) => c.cycleLength)) : settings.cycleDays > 0 ? settings.cycleDays : 28,
    period: learn ? roundedMean(complete.map((c) => c.periodLength)) : settings.periodDays > 0 ? settings.periodDays : 5,
  };
}

export function cycles(settings: PeriodSettings, records: readonly PeriodRecord[], day: string): PeriodCycle[] {
  const known = records.filter((r) => r.date <= day);
  const starts = [...new Set(known.filter((r) => r.isStart).map((r) => r.date))].sort();
  const ends = new Map<string, string>();
  for (const r of known) {
    if (!r.isEnd) continue;
    const owner = starts.filter((s) => s <= r.date).pop();
    if (owner && (!ends.has(owner) || ends.get(owner)! < r.date)) ends.set(owner, r.date);
  }
  const fallbackPeriod = settings.periodDays > 0 ? settings.periodDays : 5;
  const list = starts.map((start, i): PeriodCycle => {
    const nextStart = starts[i + 1] ?? null;
    const observedEnd = ends.get(start) ?? null;
    const end = observedEnd ?? shift(start, fallbackPeriod - 1);
    return {
      start, nextStart, observedEnd, end,
      periodLength: distance(start, end) + 1,
      cycleLength: nextStart ? distance(start, nextStart) : 0,
      complete: nextStart !== null,
    };
  });
  const base = baseLengths(settings, list).cycle;
  for (const c of list) if (!c.complete) c.cycleLength = Math.max(base, distance(c.start, day) + 1);
  return list;
}

export interface DayState {
  start: string | null;
  index: number;
  periodLength: number;
  cycleLength: number;
  predicted: boolean;
}

const NO_STATE: DayState = { start: null, index: 0, periodLength: 5, cycleLength: 28, predicted: false };

export function dayState(settings: PeriodSettings, records: readonly PeriodRecord[], day: string, today: string, predict = true): DayState {
  const list = cycles(settings, records, day);
  if (!list.length) return { ...NO_STATE };
  const base = baseLengths(settings, list);
  const last = list[list.length - 1];
  let s = last.start;
  let c = base.cycle;
  let p = base.period;
  let predicted = false;
  if (last.observedEnd && (predict || last.observedEnd > s)) p = last.periodLength;
  if (predict) {
    if (!last.observedEnd) p = Math.max(p, Math.min(15, distance(s, today) + 1));
    if (shift(s, c - 1) < today) c = distance(s, today);
    // The day exactly one cycle after the start (s + c) is read as the first day of the next,
    // predicted cycle, not as one more day of the current one: the predicted period then begins
    // on the expected start day itself.
    const next = shift(s, c);
    if (day >= next) {
      const k = Math.floor(distance(next, day) / base.cycle);
      if (k >= 5) return { ...NO_STATE };
      s = shift(next, k * base.cycle);
      c = base.cycle;
      p = base.period;
      predicted = true;
    }
  }
  return { start: s, index: distance(s, day), periodLength: p, cycleLength: c, predicted };
}

export const inPeriod = (st: DayState) => st.start !== null && st.index >= 0 && st.index < st.periodLength;
export const isOvulation = (st: DayState) => st.start !== null && st.index === st.cycleLength - 14;
export const isFertile = (st: DayState) => st.start !== null && st.index >= st.cycleLength - 19 && st.index <= st.cycleLength - 10;

export type DayPhase = 'period' | 'predicted' | 'ovulation' | 'fertile' | 'none';

export function dayPhase(st: DayState): DayPhase {
  if (inPeriod(st)) return st.predicted ? 'predicted' : 'period';
  if (isOvulation(st)) return 'ovulation';
  if (isFertile(st)) return 'fertile';
  return 'none';
}

export function visibility(st: DayState): { showStart: boolean; showEnd: boolean; startSelected: boolean } {
  if (st.start === null) return { showStart: true, showEnd: false, startSelected: false };
  const a = st.index - (st.periodLength - 1);
  const showEnd = (st.index === 0 && !st.predicted) || (st.index > 0 && a <= 5 && (a <= 0 || st.cycleLength - st.periodLength > 5));
  return { showStart: st.index === 0 || !showEnd, showEnd, startSelected: st.index < st.periodLength && !st.predicted };
}

export function ringCenter(st: DayState): { label: string; prefix: string; number: number | null } {
  const ovulation = st.cycleLength - 14;
  if (inPeriod(st)) return { label: '月经', prefix: '第', number: st.index + 1 };
  if (st.index < ovulation) return { label: '距离排卵日', prefix: '还有', number: ovulation - st.index };
  if (st.index === ovulation) return { label: '预测排卵日', prefix: '', number: null };
  return { label: '目前周期的', prefix: '第', number: st.index + 1 };
}

export function countdownHint(st: DayState): string {
  return st.index > st.cycleLength ? '生理期晚了' : '距下次预测经期还有';
}

export function countdownDays(st: DayState): number {
  return Math.abs(st.cycleLength - st.index);
}

export function validateSettings(s: Pick<PeriodSettings, 'name' | 'cycleDays' | 'periodDays' | 'appearance' | 'reminderMinutes'>): string | null {
  const name = s.name.trim();
  if (!name || charCount(name) > PERIOD_NAME_MAX) return '卡片名称最多10个字';
  if (s.cycleDays !== 0 && !(s.cycleDays >= 20 && s.cycleDays <= 40)) return '周期长度应为20至40天';
  if (s.periodDays < 0 || s.periodDays > 10 || Number.isNaN(s.periodDays)) return '经期天数应为1至10天';
  if (s.reminderMinutes.length > MAX_PERIOD_REMINDERS) return '提醒数量已达上限，最多选择3个提醒';
  if (![s.cycleDays, s.periodDays, s.appearance].every(Number.isInteger) || s.appearance < 0 || s.appearance > 1) return '卡片设置无效';
  const valid = (m: number) => Number.isInteger(m) && m >= -28_800 && m <= 1439;
  if (new Set(s.reminderMinutes).size !== s.reminderMinutes.length || !s.reminderMinutes.every(valid)) return '提醒时间无效';
  return null;
}

/** "预测经期当天 09:00" or "预测经期前2天 09:00" of a minute offset from the predicted first day. */
export function reminderText(m: number): string {
  const d = m < 0 ? Math.floor((-m + 1439) / 1440) : 0;
  return `预测经期${d === 0 ? '当天' : `前${d}天`} ${formatMinute(m + d * 1440)}`;
}

function settingsData(s: Pick<PeriodSettings, 'timezoneId' | 'name' | 'cycleDays' | 'periodDays' | 'intelligent' | 'appearance' | 'reminderMinutes'>) {
  return {
    timezoneId: s.timezoneId, name: s.name, cycleDays: s.cycleDays, periodDays: s.periodDays, intelligent: s.intelligent,
    appearance: s.appearance, reminderMinutes: [...s.reminderMinutes],
  };
}

function recordData(r: PeriodRecord) {
  const sorted = (xs: number[]) => [...xs].sort((a, b) => a - b);
  return {
    isStart: r.isStart, isEnd: r.isEnd, bloodLoss: r.bloodLoss, cramps: r.cramps, love: r.love, mood: r.mood,
    head: sorted(r.head), stomach: sorted(r.stomach), body: sorted(r.body), other: sorted(r.other), journal: r.journal,
  };
}

function raise(message: string | null): void {
  if (message) throw new Error(message);
}

export interface NewPeriodCard {
  name: string;
  cycleDays: number;
  periodDays: number;
  lastStart?: string | null;
}

export function createPatch(data: SyncData, listId: string, draft: NewPeriodCard, now: number = Date.now(), uuid = makeUuid): EntityPatch {
  const settings = {
    timezoneId: systemTimeZone() || 'Asia/Shanghai', name: draft.name.trim() || DEFAULT_PERIOD_CARD_NAME, cycleDays: draft.cycleDays,
    periodDays: draft.periodDays, intelligent: false, appearance: 0, reminderMinutes: [] as number[],
  };
  raise(validateSettings(settings));
  if (draft.lastStart && draft.lastStart > dateKey(now)) raise(FUTURE_DATE_ERROR);
  const id = uuid();
  const row: SyncRow = { id, parent_id: listId, record_date: null, data: settingsData(settings), status: 'active', created_at: now, updated_at: now };
  const patch: EntityPatch = {
    period_settings: [row],
    task_items: cardSlotUpdates(rows(data, 'task_items'), 'PERIOD_RECORD', { id, task_list_id: listId, status: 'active' }, now),
  };
  if (draft.lastStart) {
    const record = { ...emptyRecord(id, draft.lastStart), isStart: true };
    patch.period_records = [{ id: record.id, parent_id: id, record_date: record.date, data: recordData(record), status: 'active', created_at: now, updated_at: now }];
  }
  return patch;
}

export function saveSettingsPatch(data: SyncData, settings: PeriodSettings, now: number = Date.now()): EntityPatch {
  raise(validateSettings(settings));
  const stored = rows(data, 'period_settings').find((r) => sameId(r.id, settings.id));
  if (!stored || stored.status !== 'active') raise('卡片已删除');
  const row: SyncRow = { ...stored!, parent_id: settings.taskListId, data: settingsData(settings), updated_at: stampAfter(stored, now) };
  return {
    period_settings: [row],
    task_items: cardSlotUpdates(rows(data, 'task_items'), 'PERIOD_RECORD', { id: settings.id, task_list_id: settings.taskListId, status: 'active' }, now),
  };
}

export function saveRecordPatch(data: SyncData, settings: PeriodSettings, record: PeriodRecord, now: number = Date.now()): EntityPatch {
  if (record.date > dateKey(now)) raise(FUTURE_DATE_ERROR);
  if (charCount(record.journal) > PERIOD_JOURNAL_MAX) raise('日志最多输入200个字');
  const id = `${settings.id}:${record.date}`;
  const stored = rows(data, 'period_records').find((r) => sameId(r.id, id));
  const empty = isEmptyRecord(record);
  if (!stored && empty) return {};
  const storedIsActiveStart = stored?.status === 'active' && toRecord(stored).isStart;
  if (record.isStart && !storedIsActiveStart) {
    const others = recordsOf(data, settings.id).filter((r) => r.date !== record.date);
    const nextStart = others.find((r) => r.isStart && r.date > record.date);
    if (nextStart) {
      const length = dayState(settings, others, record.date, record.date).periodLength;
      if (distance(record.date, nextStart.date) < length + 5) raise('当前日期无法保存，请检查已有经期记录');
    }
  }
  const row: SyncRow = {
    id, parent_id: settings.id, record_date: record.date, data: recordData(record), status: empty ? 'deleted' : 'active',
    created_at: stored ? timestampMillis(stored.created_at) : now, updated_at: stored ? stampAfter(stored, now) : now,
  };
  return { period_records: [row] };
}

export function deleteCardPatch(data: SyncData, settingsId: string, now: number = Date.now()): EntityPatch {
  const card = rows(data, 'period_settings').find((r) => sameId(r.id, settingsId));
  if (!card) return {};
  const slots = rows(data, 'task_items').filter((s) => s.type === 'PERIOD_RECORD' && sameId(s.entity_id, settingsId));
  const stamp = Math.max(stampAfter(card, now), ...slots.map((s) => stampAfter(s, now)));
  const records = rows(data, 'period_records').filter((r) => sameId(r.parent_id, settingsId) && r.status !== 'permanently_deleted');
  const gone = (row: SyncRow, at: number): SyncRow => ({ ...row, status: 'permanently_deleted', updated_at: at });
  return {
    period_settings: [gone(card, stamp)],
    period_records: records.map((r) => gone(r, stampAfter(r, stamp))),
    task_items: slots.map((s) => gone(s, stamp)),
  };
}
