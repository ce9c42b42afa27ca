import { describe, expect, it } from 'vitest';
import { createEmptySyncData, type SyncData } from '../core/sync_data';
import { EMPTY_STYLE, encodeBody, type NoteLine } from './note_body';
import type { Review } from './journal_review';
import {
  changeTabs, DEFAULT_NOTE_FILTER, DEFAULT_REVIEW_FILTER, filterNotes, filterReviews, loadTabs, moodTrendPoints, NO_VISIBLE_TAB, reviewListPills,
} from './records_model';

const p = (text: string): NoteLine => ({ kind: 'p', spans: [{ text, bold: false }], style: { ...EMPTY_STYLE } });
const review = (id: string, extra: Partial<Review> = {}): Review => ({
  id, title: '', lines: [p(`正文${id}`)], imageIds: [], taskListId: null, planGroupId: null, period: 'DAY', startDate: '2024-05-01', endDate: '2024-05-01',
  mood: null, rating: 3, kind: 'ENTRY', createdAt: 1_714_000_000_000, updatedAt: 1_714_000_000_000, ...extra,
});

describe('record tabs', () => {
  it.each([
    ['missing', null, [['review', true], ['note', true]]],
    ['not JSON', '{oops', [['review', true], ['note', true]]],
    ['note hidden, then note again as visible', JSON.stringify([{ id: 'note', visible: false }, { id: 'note', visible: true }]), [['note', false], ['review', true]]],
    ['unknown ids dropped, order kept', JSON.stringify([{ id: 'x' }, { id: 'note' }, { id: 'review', visible: false }]), [['note', true], ['review', false]]],
    ['not a list', JSON.stringify({ id: 'note' }), [['review', true], ['note', true]]],
  ])('loadTabs: %s', (_name, text, expected) => {
    expect(loadTabs(text).map((t) => [t.id, t.visible])).toEqual(expected);
  });

  it('moves and hides tabs, but never hides the last visible one', () => {
    const tabs = loadTabs(null);
    expect(changeTabs(tabs, { move: { id: 'note', by: -1 } })).toEqual([{ id: 'note', visible: true }, { id: 'review', visible: true }]);
    expect(changeTabs(tabs, { move: { id: 'review', by: -1 } })).toEqual(tabs);
    const one = changeTabs(tabs, { toggle: 'review' });
    expect(one).toEqual([{ id: 'review', visible: false }, { id: 'note', visible: true }]);
    expect(changeTabs(one as typeof tabs, { toggle: 'note' })).toBe(NO_VISIBLE_TAB);
  });
});

describe('reviews: filters, search and order', () => {
  const reviews = [
    review('a', { endDate: '2024-05-03', period: 'WEEK', taskListId: 'L1', title: 'ABC 周报' }),
    review('b', { endDate: '2024-05-03', createdAt: 1_714_000_100_000 }),
    review('c', { endDate: '2024-04-30', kind: 'TEMPLATE', rating: 0, lines: [p('模板里的 abc')] }),
    review('d', { endDate: '2024-05-10', period: 'MONTH' }),
  ];
  const ids = (list: Review[]) => list.map((r) => r.id);

  it.each([
    ['entries newest first by end date, then creation', DEFAULT_REVIEW_FILTER, '', ['d', 'b', 'a']],
    ['ascending', { ...DEFAULT_REVIEW_FILTER, ascending: true }, '', ['a', 'b', 'd']],
    ['templates', { ...DEFAULT_REVIEW_FILTER, kind: 'TEMPLATE' as const }, '', ['c']],
    ['one list', { ...DEFAULT_REVIEW_FILTER, group: 'L1' }, '', ['a']],
    ['one period', { ...DEFAULT_REVIEW_FILTER, period: 'MONTH' as const }, '', ['d']],
    ['a search ignores the filters and the case', { ...DEFAULT_REVIEW_FILTER, period: 'MONTH' as const }, '  ABC ', ['a', 'c']],
    ['a search in the text', DEFAULT_REVIEW_FILTER, '正文b', ['b']],
  ])('%s', (_name, filter, query, expected) => {
    expect(ids(filterReviews(reviews, filter, query))).toEqual(expected);
  });

  it('offers a pill for each active list that has a review', () => {
    const data: SyncData = {
      ...createEmptySyncData(),
      task_lists: [
        { id: 'L2', name: '二', sort_order: 2, status: 'active' },
        { id: 'L1', name: '一', sort_order: 1, status: 'active' },
        { id: 'L3', name: '删了', sort_order: 0, status: 'deleted' },
      ],
    };
    expect(reviewListPills(data, [...reviews, review('e', { taskListId: 'L3' }), review('f', { taskListId: 'L2' })])).toEqual([{ id: 'L1', name: '一' }, { id: 'L2', name: '二' }]);
  });
});

describe('notes: filters and search', () => {
  const note = (id: string, group: string, created: number, extra: Record<string, unknown> = {}) => ({
    id, group_id: group, title: '', content: encodeBody([p(`内容${id}`)]), tag_ids: [], status: 'active', created_at: created, updated_at: created, ...extra,
  });
  const data: SyncData = {
    ...createEmptySyncData(),
    task_lists: [{ id: 'L', name: '生活', status: 'active' }, { id: 'gone', name: '旧', status: 'deleted' }],
    note_groups: [
      { id: 'g1', task_list_id: 'L', name: '读书', status: 'active' },
      { id: 'g2', task_list_id: 'gone', name: '旧组', status: 'active' },
    ],
    notes: [
      note('n1', 'g1', 100, { title: 'ABC', tag_ids: ['t1'] }),
      note('n2', '__ungrouped__', 300),
      note('n3', 'g2', 200),
      note('n4', 'g1', 400, { status: 'permanently_deleted' }),
      note('n5', '', 50, { content: encodeBody([p('写了 abc')]) }),
    ],
  };
  const ids = (f = DEFAULT_NOTE_FILTER, q = '') => filterNotes(data, f, q).map((n) => n.id);

  it('leaves out notes of a group whose list is gone, and deleted notes', () => {
    expect(ids()).toEqual(['n2', 'n1', 'n5']);
  });

  it.each([
    ['ungrouped (an empty group id counts as ungrouped)', { ...DEFAULT_NOTE_FILTER, group: '__ungrouped__' }, '', ['n2', 'n5']],
    ['one group', { ...DEFAULT_NOTE_FILTER, group: 'g1' }, '', ['n1']],
    ['one tag', { ...DEFAULT_NOTE_FILTER, tag: 't1' }, '', ['n1']],
    ['ascending', { ...DEFAULT_NOTE_FILTER, ascending: true }, '', ['n5', 'n1', 'n2']],
    ['searching "ABC" finds "abc" in a title and in a text, filters ignored', { ...DEFAULT_NOTE_FILTER, group: 'g1' }, 'ABC', ['n1', 'n5']],
  ])('%s', (_name, filter, query, expected) => {
    expect(ids(filter, query)).toEqual(expected);
  });
});

describe('mood trend', () => {
  it('needs two reviews with a value; one gives no points', () => {
    expect(moodTrendPoints([review('a', { mood: 4 }), review('b', { rating: 0 })])).toEqual([]);
  });

  it('places the last ten by end date, mood first and rating otherwise', () => {
    const list = Array.from({ length: 12 }, (_, i) => review(`r${i}`, { endDate: `2024-05-${String(i + 1).padStart(2, '0')}`, mood: i === 11 ? null : (i % 5) + 1, rating: 3 }));
    const points = moodTrendPoints(list);
    expect(points).toHaveLength(10);
    expect(points.map((pt) => pt.id)).toEqual(list.slice(2).map((r) => r.id));
    expect(points[0]).toEqual({ id: 'r2', x: 24, y: 60, value: 3, label: '5/3', tip: '2024-05-03 心情 3 分' });
    expect(points[9]).toMatchObject({ x: 576, value: 3, label: '5/12' });
    expect(points.map((pt) => pt.y)).toEqual([60, 42, 24, 96, 78, 60, 42, 24, 96, 60]);
  });
});
