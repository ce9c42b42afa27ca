import { describe, expect, it } from 'vitest';
import { createEmptySyncData } from '../core/sync_data';
import { EMPTY_STYLE, encodeBody, type NoteLine } from './note_body';
import {
  allReviews, asTemplate, builtinTemplates, decodeReview, deleteReviewRow, encodeReview, periodRange, placeholderLine, presetLabels,
  presetRange, rangeText, type Review, spanDays, validateReview,
} from './journal_review';

const p = (text: string): NoteLine => ({ kind: 'p', spans: text ? [{ text, bold: false }] : [], style: { ...EMPTY_STYLE } });
const review = (extra: Partial<Review> = {}): Review => ({
  id: 'r1', title: '', lines: [p('今天不错')], imageIds: [], taskListId: null, planGroupId: null, period: 'DAY',
  startDate: '2024-05-15', endDate: '2024-05-15', mood: null, rating: 3, kind: 'ENTRY', createdAt: 1_715_000_000_000, updatedAt: 1_715_000_000_500, ...extra,
});

describe('periods and presets', () => {
  it.each([
    ['WEEK', '2024-05-15', '2024-05-13', '2024-05-19'],
    ['WEEK', '2024-05-19', '2024-05-13', '2024-05-19'],
    ['MONTH', '2024-02-10', '2024-02-01', '2024-02-29'],
    ['YEAR', '2024-07-01', '2024-01-01', '2024-12-31'],
    ['DAY', '2024-07-01', '2024-07-01', '2024-07-01'],
    ['CUSTOM', '2024-07-01', '2024-07-01', '2024-07-01'],
  ] as const)('periodRange(%s, %s)', (period, day, start, end) => {
    expect(periodRange(period, day)).toEqual({ start, end });
  });

  it.each([
    ['WEEK', 0, '2024-05-15', '2024-05-06', '2024-05-12'],
    ['WEEK', 1, '2024-05-15', '2024-05-09', '2024-05-15'],
    ['MONTH', 0, '2024-03-10', '2024-02-01', '2024-02-29'],
    ['MONTH', 1, '2024-03-10', '2024-02-10', '2024-03-10'],
    ['YEAR', 0, '2024-03-10', '2023-01-01', '2023-12-31'],
    ['YEAR', 1, '2024-03-10', '2023-03-12', '2024-03-10'],
    ['DAY', 0, '2024-03-01', '2024-03-01', '2024-03-01'],
    ['DAY', 1, '2024-03-01', '2024-02-29', '2024-02-29'],
    ['CUSTOM', 1, '2024-03-01', '2024-03-01', '2024-03-01'],
  ] as const)('presetRange(%s, %i, %s)', (period, preset, today, start, end) => {
    expect(presetRange(period, preset, today)).toEqual({ start, end });
  });

  it('labels the presets of each period; a custom span has none', () => {
    expect(presetLabels('WEEK')).toEqual(['上周(自然周)', '近7天(包括今天)']);
    expect(presetLabels('CUSTOM')).toEqual([]);
  });

  it.each([
    ['2024-05-06', '2024-05-06', '5月6日'],
    ['2024-05-06', '2024-05-12', '5月6日~5月12日'],
    ['2023-12-30', '2024-01-05', '2023年12月30日~2024年1月5日'],
  ])('rangeText(%s, %s)', (start, end, text) => {
    expect(rangeText(start, end)).toBe(text);
  });

  it('counts both ends of a span, across a change of daylight or month', () => {
    expect(spanDays('2024-05-06', '2024-05-12')).toBe(7);
    expect(spanDays('2024-02-28', '2024-03-01')).toBe(3);
  });
});

describe('the stored row', () => {
  it('encodes in the fixed key order and decodes back', () => {
    const r = review({ imageIds: ['a'], taskListId: 'L', mood: 4, title: '周末' });
    const row = encodeReview(r);
    expect(Object.keys(JSON.parse(row.data))).toEqual([
      'title', 'content', 'images', 'task_list_id', 'plan_group_id', 'period', 'start_date', 'end_date', 'mood', 'rating', 'kind',
    ]);
    expect(JSON.parse(row.data).images).toEqual([{ id: 'a', source: 'attachment://a' }]);
    expect(decodeReview(row)).toEqual({ ...r, lines: [p('今天不错')] });
  });

  it('reads loose data: unknown period is DAY, blank ids are none, a mood must be a number, only TEMPLATE is a template', () => {
    const row = { id: 'x', data: JSON.stringify({ period: 'QUARTER', task_list_id: '', images: [{ id: '' }, { id: 7 }], mood: '3', rating: 'x', kind: 'template' }), status: 'active' };
    expect(decodeReview(row)).toMatchObject({ period: 'DAY', taskListId: null, imageIds: ['7'], mood: null, rating: 0, kind: 'ENTRY' });
  });

  it('lists active rows only and leaves out rows whose data is not JSON', () => {
    const data = {
      ...createEmptySyncData(),
      journal_reviews: [
        encodeReview(review({ id: 'a' })),
        { ...encodeReview(review({ id: 'b' })), status: 'ACTIVE' },
        { ...encodeReview(review({ id: 'c' })), status: 'permanently_deleted' },
        { id: 'd', data: 'not json', status: 'active' },
        { ...encodeReview(review({ id: 'e' })), status: undefined },
      ],
    };
    expect(allReviews(data).map((r) => r.id)).toEqual(['a', 'b', 'e']);
  });

  it('a deleted row moves forward in time even when the clock stands behind', () => {
    expect(deleteReviewRow(review({ updatedAt: 1_715_000_000_500 }), 100)).toMatchObject({ status: 'permanently_deleted', updated_at: 1_715_000_000_501 });
    expect(deleteReviewRow(review({ updatedAt: 1_715_000_000_500 }), 1_800_000_000_000).updated_at).toBe(1_800_000_000_000);
  });
});

describe('validateReview', () => {
  it.each([
    ['start after end', review({ startDate: '2024-05-16' }), '结束时间不能早于开始时间'],
    ['an entry with rating 0', review({ rating: 0 }), '请给此次复盘打个分'],
    ['a template with rating 0', review({ rating: 0, kind: 'TEMPLATE' }), null],
    ['a blank body without images', review({ lines: [p('  ')] }), '复盘内容不能为空~'],
    ['a blank body with an image', review({ lines: [p('')], imageIds: ['i'] }), null],
    ['an entry with a placeholder left', review({ lines: [p('x'), placeholderLine('HISTORY')] }), '复盘数据读取失败，请重试'],
    ['a template with a placeholder', review({ kind: 'TEMPLATE', lines: [placeholderLine('HISTORY')] }), null],
    ['ten images on an entry', review({ imageIds: Array.from({ length: 10 }, (_, i) => `i${i}`) }), '最多添加9张图片'],
    ['ten images on a template', review({ kind: 'TEMPLATE', imageIds: Array.from({ length: 10 }, (_, i) => `i${i}`) }), '模板最多支持 9 张图片'],
  ])('%s', (_name, r, message) => {
    expect(validateReview(r)).toBe(message);
  });
});

describe('templates', () => {
  it('the built-in templates for a day, with their headings and the execution placeholder', () => {
    const list = builtinTemplates('2024-05-15');
    expect(list.map((t) => [t.id, t.title, t.lines.length])).toEqual([
      ['builtin-empty', '空模板', 1], ['builtin-basic', '基础模板', 8], ['builtin-four', '四步复盘法', 18], ['builtin-crs', 'CRS复盘法', 17],
    ]);
    const basic = list[1];
    expect(basic).toMatchObject({ kind: 'TEMPLATE', period: 'DAY', startDate: '2024-05-15', endDate: '2024-05-15', rating: 0 });
    expect(basic.lines[0]).toEqual({ kind: 'p', spans: [{ text: '做了什么：', bold: true }], style: { ...EMPTY_STYLE, size: 22 } });
    expect(basic.lines[1].reviewBlock).toEqual({ id: 'template-execution', kind: 'EXECUTION', text: '执行情况（使用模板时自动填入）' });
    expect(list[3].lines.find((l) => l.spans[0]?.text === '亮点及分析：')?.style.size).toBe(14);
    // Placeholders pass through the stored body unchanged.
    expect(JSON.parse(encodeBody(basic.lines))[1]).toEqual({ k: 'p', s: [{ t: '执行情况（使用模板时自动填入）' }], r: basic.lines[1].reviewBlock });
  });

  it('asTemplate turns every filled block back into its placeholder and keeps other lines', () => {
    const filled: NoteLine = { ...p(''), reviewBlock: { id: 'b1', kind: 'FOCUS_HOURS', text: '专注时段分布：5.15\n09:00 25分钟', snapshot: { minutes: 25 } } };
    expect(asTemplate([p('a'), filled])).toEqual([p('a'), { ...p(''), reviewBlock: { id: 'b1', kind: 'FOCUS_HOURS', text: '专注时段分布（使用模板时自动填入）' } }]);
  });
});
