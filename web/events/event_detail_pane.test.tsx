import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { ConfirmDialogHost, installAntdJsdomStubs } from '../ui';
import { EventDetailPane, type EventDetailPaneProps } from './EventDetailPane';
import type { EventCardData } from './EventDetail';

// What the code and the date pickers take for today from the wall clock: held half a second before midnight.
beforeEach(() => void vi.useFakeTimers({ toFake: ['Date'], now: new Date(2024, 2, 13, 23, 59, 59, 500) }));
afterEach(() => void vi.useRealTimers());

beforeAll(() => installAntdJsdomStubs());
afterEach(() => {
  // Unmounted, not only removed: a dialog host left mounted would answer the next test's questions.
  cleanup();
  vi.restoreAllMocks();
  document.body.innerHTML = '';
});

const day = (m: number, d: number, h = 0, min = 0) => new Date(2024, m - 1, d, h, min).getTime();
const NOW = day(3, 13, 15);
const properties = [
  { id: 'amount', name: '金额', type: 'NUMBER', unit: '元', sortOrder: 0 },
  { id: 'meal', name: '餐次', type: 'SINGLE_CHOICE', options: [{ id: 'o1', label: '午餐', name: '午餐', value: 'o1' }], sortOrder: 1 },
  { id: 'note', name: '备注', type: 'TEXT', sortOrder: 2 },
];
const baseEvent = { id: 'e1', name: '吃饭', icon: '🍜', color: '#FF6D00', enable_focus: true, extra_info: '{"keep":1}', dynamic_properties: JSON.stringify(properties), status: 'normal' };
const rec = (id: string, start: number, values: Record<string, string>, extra: Record<string, unknown> = {}) => ({
  id, event_id: 'e1', start_timestamp: start, end_timestamp: start, property_values: JSON.stringify(values), status: 'active', created_at: start, updated_at: start, ...extra,
});
const records = [
  rec('r1', day(3, 13, 12), { amount: '32', meal: 'o1', note: '面' }, { focus_session_id: 's1' }),
  rec('r2', day(3, 12, 12, 30), { amount: '18' }),
];
const sessions = [{ id: 's1', focus_item_id: 'e1', start_time: day(3, 13, 9), end_time: day(3, 13, 9, 50), duration: 50 * 60, mood: 'focused', reflection: '很顺', status: 'normal' }];

function setup(overrides: Partial<EventDetailPaneProps> = {}, card: Partial<EventCardData> = {}) {
  const actions = {
    onEventAction: vi.fn(),
    onEditEventRecord: vi.fn(),
    onDeleteEventRecord: vi.fn(),
    onEditEvent: vi.fn(),
    onUpdateEvent: vi.fn(),
    onArchiveEvent: vi.fn(),
    onDeleteEvent: vi.fn(),
    onClose: vi.fn(),
  };
  // A placeholder a card may carry has no event id of its own and never shows as a record.
  const cards = [{ event: baseEvent, records: [...records, { id: 'session-fallback', start_timestamp: day(3, 1) }], sessions, ...card }];
  const view = render(
    <>
      <EventDetailPane selection={{ kind: 'event', id: 'e1' }} eventCards={cards} now={NOW} {...actions} {...overrides} />
      <ConfirmDialogHost />
    </>,
  );
  return { ...actions, ...view };
}

const tab = (name: string) => fireEvent.click(screen.getByRole('tab', { name }));
const openMenu = () => fireEvent.click(screen.getByRole('button', { name: '更多操作' }));

describe('EventDetailPane dispatch', () => {
  it('draws another kind from the panes given, and nothing for a kind or event without one', () => {
    const countdown = vi.fn((id: string) => <p>倒数日 {id}</p>);
    const { rerender } = render(<EventDetailPane selection={{ kind: 'countdown', id: 'c1' }} eventCards={[]} panes={{ countdown }} {...setupless} />);
    expect(screen.getByText('倒数日 c1')).toBeTruthy();
    rerender(<EventDetailPane selection={{ kind: 'water', id: 'w1' }} eventCards={[]} panes={{ countdown }} {...setupless} />);
    expect(document.body.textContent).toBe('');
    rerender(<EventDetailPane selection={{ kind: 'event', id: 'gone' }} eventCards={[]} {...setupless} />);
    expect(document.body.textContent).toBe('');
  });
});

const setupless = {
  onClose: () => {}, onEventAction: () => {}, onEditEventRecord: () => {}, onDeleteEventRecord: () => {}, onEditEvent: () => {}, onUpdateEvent: () => {},
  onArchiveEvent: () => {}, onDeleteEvent: () => {},
};

describe('EventDetail frame', () => {
  it('shows the counts, four tabs with focus on and three without', () => {
    const { rerender } = setup();
    expect(screen.getByRole('heading', { name: '吃饭' })).toBeTruthy();
    expect(screen.getByText('2 次记录 · 1 次专注')).toBeTruthy();
    expect(screen.getAllByRole('tab').map((t) => t.textContent)).toEqual(['时间线', '日历', '事件统计', '专注统计']);
    rerender(
      <EventDetailPane selection={{ kind: 'event', id: 'e1' }} eventCards={[{ event: { ...baseEvent, enable_focus: false }, records, sessions }]} now={NOW} {...setupless} />,
    );
    expect(screen.getAllByRole('tab').map((t) => t.textContent)).toEqual(['时间线', '日历', '事件统计']);
    expect(screen.getByText('2 次记录')).toBeTruthy();
  });

  it('archives and deletes only after the question, then closes the pane', async () => {
    const { onArchiveEvent, onDeleteEvent, onClose, onEditEvent } = setup();
    openMenu();
    fireEvent.click(screen.getByRole('menuitem', { name: '编辑' }));
    expect(onEditEvent).toHaveBeenCalledWith(baseEvent);
    openMenu();
    fireEvent.click(screen.getByRole('menuitem', { name: '归档' }));
    const ask = await screen.findByRole('dialog', { name: '归档事件' });
    expect(ask.textContent).toContain('确定归档事件「吃饭」吗？');
    await act(async () => fireEvent.click(within(ask).getByRole('button', { name: '取消' })));
    expect(onArchiveEvent).not.toHaveBeenCalled();
    expect(onClose).not.toHaveBeenCalled();
    openMenu();
    fireEvent.click(screen.getByRole('menuitem', { name: '删除' }));
    await act(async () => fireEvent.click(within(await screen.findByRole('dialog', { name: '删除事件' })).getByRole('button', { name: '删除' })));
    expect(onDeleteEvent).toHaveBeenCalledWith(baseEvent);
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe('timeline tab', () => {
  it('lists days newest first with intervals, opens records and sessions, and adds a record from the button', () => {
    const { onEventAction, onEditEventRecord } = setup();
    const timeline = screen.getByRole('list', { name: '时间线' });
    expect(within(timeline).getByText('此刻')).toBeTruthy();
    expect(within(timeline).getByText('03/13 周三')).toBeTruthy();
    expect(within(timeline).getByText('03/12 周二')).toBeTruthy();
    // 15:00 now → 12:00 record: 3 hours; 12:00 → 09:00 session: 3 hours; 09:50... the last of day 13 → 12:30 on the 12th.
    expect(within(timeline).getAllByTitle('距上一节点的间隔时间').map((n) => n.textContent)).toEqual(['3小时', '3小时', '20小时30分钟']);
    expect(screen.getByText('已加载全部记录')).toBeTruthy();
    const sessionCard = screen.getByText('专注感悟: 很顺').closest('button')!;
    expect(sessionCard.textContent).toContain('09:00 - 09:50');
    expect(sessionCard.textContent).toContain('50min');
    fireEvent.click(sessionCard);
    const popup = screen.getByRole('dialog', { name: '专注记录详情' });
    expect(popup.textContent).toContain('已关联 1 条事件记录');
    expect(within(popup).queryByRole('button', { name: '更多操作' })).toBeNull();
    fireEvent.click(within(popup).getByRole('button', { name: '关闭' }));

    const recordCard = screen.getAllByText('金额:')[0].closest('button')!;
    expect(recordCard.textContent).toContain('32 元');
    expect(recordCard.textContent).toContain('餐次:午餐');
    fireEvent.click(recordCard);
    const detail = screen.getByRole('dialog', { name: '事件记录详情' });
    expect(detail.textContent).toContain('关联专注 2024-03-13 · 09:00 - 09:50 · 50分钟 · 🤩');
    fireEvent.click(within(detail).getByRole('button', { name: '编辑记录' }));
    expect(onEditEventRecord).toHaveBeenCalledWith('e1', 'r1');
    expect(screen.queryByRole('dialog', { name: '事件记录详情' })).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: '添加事件记录' }));
    expect(onEventAction).toHaveBeenCalledWith('e1');
  });

  it('deletes a record from its context menu after the question', async () => {
    const { onDeleteEventRecord } = setup();
    fireEvent.contextMenu(screen.getAllByText('金额:')[0].closest('button')!, { clientX: 40, clientY: 50 });
    expect(screen.getAllByRole('menuitem').map((m) => m.textContent)).toEqual(['显示详情', '编辑', '删除']);
    fireEvent.click(screen.getByRole('menuitem', { name: '删除' }));
    const ask = await screen.findByRole('dialog', { name: '删除记录' });
    expect(ask.textContent).toContain('确定删除这条事件记录吗？');
    await act(async () => fireEvent.click(within(ask).getByRole('button', { name: '删除' })));
    expect(onDeleteEventRecord).toHaveBeenCalledWith(records[0]);
  });

  it('compact mode shows only the chosen property and stores it in the event; detailed mode clears it', () => {
    const { onUpdateEvent } = setup();
    fireEvent.click(screen.getByRole('button', { name: '时间线显示设置' }));
    let dialog = screen.getByRole('dialog', { name: '时间线显示设置' });
    fireEvent.click(within(dialog).getByRole('tab', { name: '简洁' }));
    expect(dialog.textContent).toContain('仅展示必要内容和指定属性');
    expect(within(dialog).getAllByRole('radio').map((r) => r.textContent)).toEqual(['不展示指定属性', '金额', '餐次', '备注']);
    fireEvent.click(within(dialog).getByRole('radio', { name: '备注' }));
    fireEvent.click(within(dialog).getByRole('button', { name: '确认' }));
    const stored = onUpdateEvent.mock.calls[0][0];
    expect(JSON.parse(stored.extra_info)).toEqual({ keep: 1, timelineDisplayPropertyId: 'note', timeline_display_property_id: 'note' });
    expect(screen.queryByText('金额:')).toBeNull();
    expect(screen.getByText('备注:')).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: '时间线显示设置' }));
    dialog = screen.getByRole('dialog', { name: '时间线显示设置' });
    expect(within(dialog).getByRole('radio', { name: '备注' }).getAttribute('aria-checked')).toBe('true');
    fireEvent.click(within(dialog).getByRole('tab', { name: '详细' }));
    fireEvent.click(within(dialog).getByRole('button', { name: '确认' }));
    // The stored property was "note" only in this pane's state; the event passed in still has none, so nothing is written.
    expect(onUpdateEvent).toHaveBeenCalledTimes(1);
    expect(screen.getAllByText('金额:')).toHaveLength(2);
  });

  it('choosing detailed mode clears a stored property', () => {
    const event = { ...baseEvent, extra_info: JSON.stringify({ keep: 1, timelineDisplayPropertyId: 'amount', timeline_display_property_id: 'amount' }) };
    const { onUpdateEvent } = setup({}, { event });
    fireEvent.click(screen.getByRole('button', { name: '时间线显示设置' }));
    fireEvent.click(within(screen.getByRole('dialog', { name: '时间线显示设置' })).getByRole('button', { name: '确认' }));
    expect(JSON.parse(onUpdateEvent.mock.calls[0][0].extra_info)).toEqual({ keep: 1 });
  });

  it('draws a long timeline windowed: the newest rows, not all of them', () => {
    const many = Array.from({ length: 300 }, (_, i) => rec(`m${i}`, NOW - (i + 1) * 3_600_000, { amount: String(i) }));
    // jsdom lays nothing out: the pane's body reports the height of a window.
    vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(600);
    vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(400);
    vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockReturnValue(100);
    setup({}, { records: many, sessions: [] });
    const timeline = screen.getByRole('list', { name: '时间线' });
    expect(timeline.getAttribute('data-windowed')).toBe('true');
    const drawn = timeline.querySelectorAll('[data-entry-kind]').length;
    expect(drawn).toBeGreaterThan(3);
    expect(drawn).toBeLessThan(60);
    expect(within(timeline).getByText('0 元')).toBeTruthy();
    expect(within(timeline).queryByText('299 元')).toBeNull();
    expect(screen.getByText('已加载全部记录')).toBeTruthy();
  });

  it('shows the empty state without entries', () => {
    setup({}, { records: [], sessions: [] });
    expect(screen.getByText('暂无记录')).toBeTruthy();
    expect(screen.getByText('完成专注或记录事件后，这里将显示时间轴')).toBeTruthy();
  });
});

describe('calendar tab', () => {
  it('marks days by their entries, opens on today and lists a chosen day', () => {
    setup();
    tab('日历');
    expect(screen.getByText('2024年3月')).toBeTruthy();
    const today = screen.getByRole('button', { name: '13' });
    expect(today.getAttribute('aria-pressed')).toBe('true');
    expect((today.querySelector('[data-count]') as HTMLElement).style.opacity).toBe(String(Math.min(1, 0.35 + 0.16 * 2)));
    expect(screen.getByText('2024-03-13')).toBeTruthy();
    expect(screen.getByText('星期三')).toBeTruthy();
    const axis = screen.getByRole('list', { name: '当日记录' });
    expect(within(axis).getByText('09:00-09:50')).toBeTruthy();
    expect(axis.textContent).toContain('专注时长:50分钟 🤩');
    expect(axis.textContent).toContain('专注感悟:很顺');
    fireEvent.click(screen.getByRole('button', { name: '14' }));
    expect(screen.getByText('所选日期还没有事件或专注记录')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '下个月' }));
    expect(screen.getByText('2024年4月')).toBeTruthy();
  });
});

describe('statistics and focus tabs', () => {
  it('shows the tiles, the goal card slot, the period charts and one chart per charted property', () => {
    setup({ renderGoalCard: (card) => <p>目标卡 {String(card.event.name)}</p> });
    tab('事件统计');
    expect(screen.getByText('目标卡 吃饭')).toBeTruthy();
    expect(screen.getByText('累计记录次数').nextSibling?.textContent).toBe('2');
    expect(screen.getByText('当前连续天数').nextSibling?.textContent).toBe('2');
    expect(screen.getByText('记录次数热力图')).toBeTruthy();
    expect(screen.getByTitle('2024-03-13 · 1 次').getAttribute('data-level')).toBe('1');
    expect(screen.getByText('2024年3月')).toBeTruthy();
    expect(within(screen.getByText('记录次数').closest('section')!).getByText('2 次')).toBeTruthy();
    // Number and choice properties are charted; the text property is not.
    expect(screen.getByRole('heading', { name: '金额(元)' })).toBeTruthy();
    expect(screen.getByRole('heading', { name: '餐次' })).toBeTruthy();
    expect(screen.queryByRole('heading', { name: '备注' })).toBeNull();
    tab('周');
    expect(screen.getByText('3/11 - 3/17')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '上一周期' }));
    expect(screen.getByText('3/4 - 3/10')).toBeTruthy();
    expect(within(screen.getByText('记录次数').closest('section')!).getByText('0 次')).toBeTruthy();
  });

  it('says so without properties to chart', () => {
    setup({}, { event: { ...baseEvent, dynamic_properties: '[]' } });
    tab('事件统计');
    expect(screen.getByText('暂无动态属性统计')).toBeTruthy();
  });

  it('shows the focus figures and the list of every session', () => {
    setup();
    tab('专注统计');
    expect(screen.getByText('累计专注').nextSibling?.textContent).toBe('50 分钟');
    expect(screen.getByText('3月13日 周三')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '查看全部' }));
    const list = screen.getByRole('dialog', { name: '吃饭的专注记录' });
    expect(list).toBeTruthy();
  });

  it('an event whose focus is switched off while its focus tab is open falls back to the timeline', () => {
    const { rerender } = setup();
    tab('专注统计');
    rerender(<EventDetailPane selection={{ kind: 'event', id: 'e1' }} eventCards={[{ event: { ...baseEvent, enable_focus: false }, records, sessions }]} now={NOW} {...setupless} />);
    expect(screen.getByRole('list', { name: '时间线' })).toBeTruthy();
  });

  it('another event opens with no popup of the one before', async () => {
    const other = { ...baseEvent, id: 'e2', name: '跑步' };
    const cards = [{ event: baseEvent, records, sessions }, { event: other, records: [], sessions: [] }];
    const { rerender } = render(<EventDetailPane selection={{ kind: 'event', id: 'e1' }} eventCards={cards} now={NOW} {...setupless} />);
    fireEvent.click(screen.getAllByText('金额:')[0].closest('button')!);
    expect(screen.getByRole('dialog', { name: '事件记录详情' })).toBeTruthy();
    await act(async () => {
      rerender(<EventDetailPane selection={{ kind: 'event', id: 'e2' }} eventCards={cards} now={NOW} {...setupless} />);
    });
    expect(screen.queryByRole('dialog', { name: '事件记录详情' })).toBeNull();
    expect(screen.getByRole('heading', { name: '跑步' })).toBeTruthy();
  });
});
