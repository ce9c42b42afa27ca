// Periodic reviews (复盘): the stored row and its decoded form, validation, the period and
// preset arithmetic on local day keys, and the templates with their placeholder blocks.
import { uuid as makeUuid } from '../core/model_ids';
import type { SyncData, SyncRow } from '../core/sync_data';
import { timestampMillis } from '../core/time';
import { decodeBody, EMPTY_STYLE, emptyParagraph, encodeBody, isBlankBody, type NoteLine, plainText, type ReviewBlock } from './note_body';

export type ReviewPeriod = 'DAY' | 'WEEK' | 'MONTH' | 'YEAR' | 'CUSTOM';
export type ReviewKind = 'ENTRY' | 'TEMPLATE';
export const REVIEW_PERIODS: readonly ReviewPeriod[] = ['DAY', 'WEEK', 'MONTH', 'YEAR', 'CUSTOM'];
export const REVIEW_TITLE_MAX = 50;
export const MAX_REVIEW_IMAGES = 9;

export const PERIOD_LABELS: Readonly<Record<ReviewPeriod, string>> = {
  DAY: '日复盘', WEEK: '周复盘', MONTH: '月复盘', YEAR: '年复盘', CUSTOM: '自定义',
};

/** Texts of the scores 1 to 5 (index 0 is score 1). */
export const RATING_LABELS: readonly string[] = ['有点小糟糕- -!', '同志仍需努力~', '还不错~', '很棒!', '太完美了！'];

/** The stored row (collection `journal_reviews`). */
export interface JournalReview extends SyncRow {
  id: string;
  data: string;
  status: string;
  created_at: number;
  updated_at: number;
}

/** A review as all code reads it. */
export interface Review {
  id: string;
  title: string;
  lines: NoteLine[];
  imageIds: string[];
  taskListId: string | null;
  planGroupId: string | null;
  period: ReviewPeriod;
  startDate: string;
  endDate: string;
  mood: number | null;
  rating: number;
  kind: ReviewKind;
  createdAt: number;
  updatedAt: number;
}

type Obj = Record<string, unknown>;
const isObj = (v: unknown): v is Obj => typeof v === 'object' && v !== null && !Array.isArray(v);
const idText = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);

export function decodeReview(row: SyncRow | null | undefined): Review | null {
  if (!row) return null;
  let data: unknown;
  try {
    data = typeof row.data === 'string' ? JSON.parse(row.data) : row.data;
  } catch {
    return null;
  }
  if (!isObj(data)) return null;
  const images = Array.isArray(data.images) ? data.images : [];
  const period = String(data.period ?? '') as ReviewPeriod;
  return {
    id: String(row.id ?? ''),
    title: typeof data.title === 'string' ? data.title : '',
    lines: decodeBody(typeof data.content === 'string' ? data.content : ''),
    imageIds: images.map((i) => (isObj(i) && i.id !== undefined && i.id !== null ? String(i.id) : '')).filter((id) => id !== ''),
    taskListId: idText(data.task_list_id),
    planGroupId: idText(data.plan_group_id),
    period: REVIEW_PERIODS.includes(period) ? period : 'DAY',
    startDate: String(data.start_date ?? ''),
    endDate: String(data.end_date ?? ''),
    mood: typeof data.mood === 'number' && Number.isFinite(data.mood) ? data.mood : null,
    rating: typeof data.rating === 'number' && Number.isFinite(data.rating) ? data.rating : 0,
    kind: data.kind === 'TEMPLATE' ? 'TEMPLATE' : 'ENTRY',
    createdAt: timestampMillis(row.created_at),
    updatedAt: timestampMillis(row.updated_at),
  };
}

export function encodeReview(review: Review): JournalReview {
  const data = {
    title: review.title,
    content: encodeBody(review.lines),
    images: review.imageIds.map((id) => ({ id, source: `attachment://${id}` })),
    task_list_id: review.taskListId,
    plan_group_id: review.planGroupId,
    period: review.period,
    start_date: review.startDate,
    end_date: review.endDate,
    mood: review.mood,
    rating: review.rating,
    kind: review.kind,
  };
  return { id: review.id, data: JSON.stringify(data), status: 'active', created_at: review.createdAt, updated_at: review.updatedAt };
}

export function deleteReviewRow(review: Review, now: number = Date.now()): JournalReview {
  return { ...encodeReview(review), status: 'permanently_deleted', updated_at: Math.max(now, review.updatedAt + 1) };
}

export function allReviews(data: SyncData): Review[] {
  const rows = Array.isArray(data.journal_reviews) ? (data.journal_reviews as SyncRow[]) : [];
  return rows
    .filter((r) => r.status === undefined || r.status === null || String(r.status).toLowerCase() === 'active')
    .map(decodeReview)
    .filter((r): r is Review => r !== null);
}

export const isPlaceholder = (line: NoteLine) => Boolean(line.reviewBlock && line.reviewBlock.snapshot === undefined);

export function validateReview(review: Review): string | null {
  if (review.startDate > review.endDate) return '结束时间不能早于开始时间';
  const entry = review.kind !== 'TEMPLATE';
  if (entry && !(review.rating >= 1 && review.rating <= 5)) return '请给此次复盘打个分';
  if (isBlankBody(review.lines) && review.imageIds.length === 0) return '复盘内容不能为空~';
  if (entry && review.lines.some(isPlaceholder)) return '复盘数据读取失败，请重试';
  if (review.imageIds.length > MAX_REVIEW_IMAGES) return entry ? '最多添加9张图片' : '模板最多支持 9 张图片';
  return null;
}

export function reviewPlainText(review: Pick<Review, 'lines'>): string {
  return plainText(review.lines);
}

// ---- days ----

const pad = (n: number) => String(n).padStart(2, '0');
/** "YYYY-MM-DD" of a local date. */
export const dayKeyOf = (d: Date) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
/** Local midnight of a "YYYY-MM-DD" key. */
export function parseDayKey(key: string): Date {
  const [y, m, d] = key.split('-').map(Number);
  return new Date(y, (m || 1) - 1, d || 1);
}
const addDays = (key: string, n: number) => {
  const d = parseDayKey(key);
  return dayKeyOf(new Date(d.getFullYear(), d.getMonth(), d.getDate() + n));
};

export interface DayRange {
  start: string;
  end: string;
}

export function periodRange(period: ReviewPeriod, day: string): DayRange {
  const d = parseDayKey(day);
  const y = d.getFullYear();
  const m = d.getMonth();
  switch (period) {
    case 'WEEK': {
      const back = (d.getDay() + 6) % 7;
      const monday = new Date(y, m, d.getDate() - back);
      return { start: dayKeyOf(monday), end: dayKeyOf(new Date(y, m, d.getDate() - back + 6)) };
    }
    case 'MONTH':
      return { start: dayKeyOf(new Date(y, m, 1)), end: dayKeyOf(new Date(y, m + 1, 0)) };
    case 'YEAR':
      return { start: dayKeyOf(new Date(y, 0, 1)), end: dayKeyOf(new Date(y, 11, 31)) };
    default:
      return { start: day, end: day };
  }
}

const PRESET_SPANS: Partial<Record<ReviewPeriod, number>> = { WEEK: 7, MONTH: 30, YEAR: 365 };

export function presetRange(period: ReviewPeriod, preset: number, today: string): DayRange {
  if (period === 'DAY') {
    const day = preset === 1 ? addDays(today, -1) : today;
    return { start: day, end: day };
  }
  if (period === 'CUSTOM') return { start: today, end: today };
  if (preset === 1) return { start: addDays(today, -((PRESET_SPANS[period] ?? 1) - 1)), end: today };
  return periodRange(period, addDays(periodRange(period, today).start, -1));
}

const PRESET_LABELS: Readonly<Record<ReviewPeriod, readonly string[]>> = {
  DAY: ['今天', '昨天'],
  WEEK: ['上周(自然周)', '近7天(包括今天)'],
  MONTH: ['上月(自然月)', '近30天(包括今天)'],
  YEAR: ['去年(自然年)', '近365天(包括今天)'],
  CUSTOM: [],
};

export function presetLabels(period: ReviewPeriod): readonly string[] {
  return PRESET_LABELS[period] ?? [];
}

function chineseDate(key: string, withYear: boolean): string {
  const d = parseDayKey(key);
  return `${withYear ? `${d.getFullYear()}年` : ''}${d.getMonth() + 1}月${d.getDate()}日`;
}

export function rangeText(start: string, end: string): string {
  if (start === end) return chineseDate(start, false);
  const years = start.slice(0, 4) !== end.slice(0, 4);
  return `${chineseDate(start, years)}~${chineseDate(end, years)}`;
}

/** Days covered by the span, both ends included. */
export function spanDays(start: string, end: string): number {
  return Math.round((parseDayKey(end).getTime() - parseDayKey(start).getTime()) / 86_400_000) + 1;
}

// ---- data blocks and templates ----

export type DataKind = 'EXECUTION' | 'HISTORY' | 'FOCUS_DATA' | 'FOCUS_ITEMS' | 'FOCUS_HOURS' | 'INTERRUPTIONS';
const DATA_LABELS: Readonly<Record<DataKind, string>> = {
  EXECUTION: '执行情况',
  HISTORY: '时间轴',
  FOCUS_DATA: '专注数据',
  FOCUS_ITEMS: '专注事项数据详情',
  FOCUS_HOURS: '专注时段分布',
  INTERRUPTIONS: '打断原因分布',
};
/** The kinds offered to the user; interruptions never are. */
export const DATA_KINDS: readonly DataKind[] = ['EXECUTION', 'HISTORY', 'FOCUS_DATA', 'FOCUS_ITEMS', 'FOCUS_HOURS'];

export function dataLabel(kind: string): string {
  return DATA_LABELS[kind as DataKind] ?? '数据';
}

const placeholderText = (kind: string) => `${dataLabel(kind)}（使用模板时自动填入）`;

export function placeholderLine(kind: string, id: string = `template-${kind.toLowerCase()}`): NoteLine {
  const block: ReviewBlock = { id, kind, text: placeholderText(kind) };
  return { kind: 'p', spans: [], style: { ...EMPTY_STYLE }, reviewBlock: block };
}

const heading = (text: string, size = 16): NoteLine => ({ kind: 'p', spans: [{ text, bold: true }], style: { ...EMPTY_STYLE, size } });
const blanks = (n: number): NoteLine[] => Array.from({ length: n }, emptyParagraph);

export interface BuiltinTemplate extends Review {
  kind: 'TEMPLATE';
}

export function builtinTemplates(day: string): BuiltinTemplate[] {
  const make = (id: string, title: string, lines: NoteLine[]): BuiltinTemplate => ({
    id, title, lines, imageIds: [], taskListId: null, planGroupId: null, period: 'DAY', startDate: day, endDate: day,
    mood: null, rating: 0, kind: 'TEMPLATE', createdAt: 0, updatedAt: 0,
  });
  const exec = () => placeholderLine('EXECUTION');
  return [
    make('builtin-empty', '空模板', [emptyParagraph()]),
    make('builtin-basic', '基础模板', [heading('做了什么：', 22), exec(), heading('有什么收获：', 22), ...blanks(5)]),
    make('builtin-four', '四步复盘法', [
      heading('回顾目标Review：'), exec(), heading('评估结果Result：'), ...blanks(4), heading('分析原因Reason：'), ...blanks(4),
      heading('经验总结Record：'), ...blanks(5),
    ]),
    make('builtin-crs', 'CRS复盘法', [
      heading('检查Check：'), exec(), heading('回顾Review：'), ...blanks(1), heading('亮点及分析：', 14), ...blanks(4),
      heading('不足及分析：', 14), ...blanks(2), heading('解决Solution：'), ...blanks(4),
    ]),
  ];
}

export const TEMPLATE_INTROS: Readonly<Record<string, string>> = {
  'builtin-basic': '可以按照自己的习惯输入复盘内容也可以选择模板。',
  'builtin-four': '简单易用，利用了PDCA理念。以获得总结经验为核心目的',
  'builtin-crs': ['C：check检查自己做了哪些事，是否按照计划完成；', 'R：review回顾有哪些亮点与不足，原因是什么；', 'S：solution解决，针对问题找到解决方案。'].join('\n'),
};

/** Every data block turned back into its placeholder. */
export function asTemplate(lines: readonly NoteLine[]): NoteLine[] {
  return lines.map((line) => {
    if (!line.reviewBlock) return line;
    const { id, kind } = line.reviewBlock;
    return { ...line, spans: [], reviewBlock: { id, kind, text: placeholderText(kind) } };
  });
}

/** A new placeholder block with an id of its own, as added by hand to a template. */
export function newPlaceholder(kind: DataKind, uuid: () => string = makeUuid): NoteLine {
  return placeholderLine(kind, uuid());
}
