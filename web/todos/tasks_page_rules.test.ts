import { describe, expect, test } from 'vitest';
import {
  cardDeleteText, clampSidebarWidth, createMenuEntries, createMenuPosition, loadSidebarWidth, moveIdNextTo, relativeTimeLabel,
  saveSidebarWidth, sidebarOrder, taskListDeleteText, weekStrip,
} from './tasks_page_rules';

const at = (y: number, m: number, d: number, h = 0, min = 0) => new Date(y, m - 1, d, h, min).getTime();
const NOW = at(2025, 3, 12, 10, 0); // a Wednesday

function memoryStorage(): Storage {
  const map = new Map<string, string>();
  return {
    get length() { return map.size; },
    clear: () => map.clear(),
    getItem: (k) => map.get(k) ?? null,
    key: (i) => [...map.keys()][i] ?? null,
    removeItem: (k) => void map.delete(k),
    setItem: (k, v) => void map.set(k, String(v)),
  };
}

describe('sidebar width', () => {
  test.each([[100, 240], [239.6, 240], [333.4, 333], [900, 500]])('%d clamps to %d', (w, expected) => {
    expect(clampSidebarWidth(w)).toBe(expected);
  });

  test('saved under sidebarWidth and read back; default 280; a bad stored value is ignored', () => {
    const storage = memoryStorage();
    expect(loadSidebarWidth(storage)).toBe(280);
    saveSidebarWidth(9999, storage);
    expect(JSON.parse(storage.getItem('ziruvivuvu_ui_prefs')!).sidebarWidth).toBe(500);
    expect(loadSidebarWidth(storage)).toBe(500);
    storage.setItem('ziruvivuvu_ui_prefs', JSON.stringify({ sidebarWidth: 'wide' }));
    expect(loadSidebarWidth(storage)).toBe(280);
  });
});

describe('sidebar order and drops', () => {
  test('all kinds together by sort order, ties by name in Chinese collation', () => {
    const entry = (name: string, sort_order: number, type: 'NORMAL' | 'TODO' | 'GOAL') => ({ list: { id: name, name, sort_order }, count: 0, selected: false, type });
    const ordered = sidebarOrder([[entry('生活', 1, 'NORMAL')], [entry('阿', 1, 'TODO'), entry('工作', 0, 'TODO')], [entry('目标', 2, 'GOAL')]]);
    expect(ordered.map((e) => e.list.name)).toEqual(['工作', '阿', '生活', '目标']);
  });

  test.each([
    [['a', 'b', 'c'], 'a', 'c', true, ['b', 'c', 'a']],
    [['a', 'b', 'c'], 'c', 'a', false, ['c', 'a', 'b']],
    [['a', 'b', 'c'], 'a', 'b', false, ['a', 'b', 'c']],
    [['a', 'b', 'c'], 'b', 'b', true, ['a', 'b', 'c']],
  ])('%j: %s next to %s (after %s)', (ids, dragged, target, after, expected) => {
    expect(moveIdNextTo(ids, dragged, target, after)).toEqual(expected);
  });
});

describe('normal-list content texts', () => {
  test('the "新建" menu offers each health card only once per list', () => {
    expect(createMenuEntries({ water: false, weight: false, sleep: false }).map((e) => e.label)).toEqual([
      '新建事件', '新建倒数日', '喝水卡片', '体重卡片', '起床睡觉', '记账卡片', '笔记组', '生理期',
    ]);
    expect(createMenuEntries({ water: true, weight: false, sleep: true }).map((e) => e.label)).toEqual([
      '新建事件', '新建倒数日', '体重卡片', '记账卡片', '笔记组', '生理期',
    ]);
  });

  test('the "新建" menu opens at the button\'s right edge - 120 and 6 px below it', () => {
    expect(createMenuPosition({ right: 900, bottom: 64 })).toEqual({ x: 780, y: 70 });
  });

  test.each([
    ['countdown', '考试', '确定删除倒数日「考试」吗？'],
    ['water', '', '确定删除喝水卡片「喝水」及其记录吗？'],
    ['weight', '', '确定删除体重卡片「体重」及其记录吗？'],
    ['sleep', '', '确定删除起床睡觉卡片「起床睡觉打卡」及其记录吗？'],
    ['sleep', '早睡', '确定删除起床睡觉卡片「早睡」及其记录吗？'],
    ['event', '跑步', '确定删除事件「跑步」吗？'],
  ] as const)('deleting a %s card titled "%s"', (kind, title, text) => {
    expect(cardDeleteText(kind, title)).toBe(text);
  });

  test.each([
    ['TODO', '确定删除「甲」吗？清单内的待办会移入最近删除。'],
    ['GOAL', '确定删除「甲」吗？清单内的目标与计划会一并删除。'],
    ['NORMAL', '确定删除「甲」吗？清单内的事件会移动到未分类。'],
  ] as const)('deleting a %s list', (kind, text) => {
    expect(taskListDeleteText('甲', kind)).toBe(text);
  });
});

describe('week card', () => {
  test.each([
    [at(2025, 3, 12, 9, 5), '今天 09:05'],
    [at(2025, 3, 11, 23, 59), '昨天 23:59'],
    [at(2025, 3, 10, 0, 0), '2天前 00:00'],
    [at(2025, 3, 6, 7, 0), '6天前 07:00'],
    [at(2025, 3, 5, 7, 0), '3/5 07:00'],
    [null, '无记录'],
  ])('relativeTimeLabel(%s) = %s', (time, label) => {
    expect(relativeTimeLabel(time, NOW)).toBe(label);
  });

  test('the strip runs Monday to Sunday with counts and today marked', () => {
    const strip = weekStrip([at(2025, 3, 10, 8), at(2025, 3, 10, 20), at(2025, 3, 16, 23, 59), at(2025, 3, 17, 0, 1)], NOW);
    expect(strip.map((d) => [d.label, d.day, d.count, d.today])).toEqual([
      ['一', '2025-03-10', 2, false],
      ['二', '2025-03-11', 0, false],
      ['三', '2025-03-12', 0, true],
      ['四', '2025-03-13', 0, false],
      ['五', '2025-03-14', 0, false],
      ['六', '2025-03-15', 0, false],
      ['日', '2025-03-16', 1, false],
    ]);
  });
});
