import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { SyncData } from '../../core/sync_data';
import { GlobalSearch } from './GlobalSearch';

// No idle callbacks in jsdom: the index is built in timer slices, run here by hand.
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const todos = (...names: string[]): SyncData => ({
  todos: names.map((name, i) => ({ id: `${name}-${i}`, name, status: 'active', updated_at: 1_700_000_000_000 + i })),
});
const panel = () => screen.getByRole('region', { name: '搜索结果' });
const keys = () => [...panel().querySelectorAll('[data-key]')].map((row) => row.getAttribute('data-key'));
const head = () => panel().querySelector('header')?.textContent;
const slices = () => act(() => vi.runAllTimers());

function mount(data: SyncData) {
  const onSelect = vi.fn();
  const view = render(<GlobalSearch data={data} onSelect={onSelect} />);
  const field = screen.getByRole('textbox', { name: '全局搜索' });
  return { field, onSelect, show: (next: SyncData) => view.rerender(<GlobalSearch data={next} onSelect={onSelect} />) };
}

describe('GlobalSearch while its index builds', () => {
  it('shows a searching panel, keeps what is typed, and shows the complete results once built', () => {
    const { field, onSelect } = mount(todos('买牛奶', '买面包', '牛奶钱'));
    fireEvent.focus(field);
    expect(panel().getAttribute('aria-busy')).toBe('true');
    expect(head()).toBe('最近内容正在搜索…');
    fireEvent.change(field, { target: { value: '牛奶' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(onSelect).not.toHaveBeenCalled();
    expect(head()).toBe('搜索“牛奶”正在搜索…');
    expect(keys()).toEqual([]);
    expect(within(panel()).queryByText('没有找到相关内容')).toBeNull();

    slices();
    expect((field as HTMLInputElement).value).toBe('牛奶');
    expect(panel().getAttribute('aria-busy')).toBe('false');
    expect(head()).toBe('搜索“牛奶”2 个结果');
    expect(keys()).toEqual(['todo-牛奶钱-2', 'todo-买牛奶-0']);
  });

  it('cancels the build of a data set replaced before it was done and shows the new one', () => {
    const { field, show } = mount(todos('旧的牛奶'));
    fireEvent.focus(field);
    fireEvent.change(field, { target: { value: '牛奶' } });
    show(todos('新的牛奶'));
    // Only the newer data set's build is waiting.
    expect(vi.getTimerCount()).toBe(1);
    slices();
    expect(keys()).toEqual(['todo-新的牛奶-0']);
  });

  it('keeps the last results on screen while a changed data set is indexed, then replaces them', () => {
    const { field, show } = mount(todos('牛奶一'));
    fireEvent.focus(field);
    fireEvent.change(field, { target: { value: '牛奶' } });
    slices();
    show(todos('牛奶一', '牛奶二'));
    expect(head()).toBe('搜索“牛奶”正在搜索…');
    expect(keys()).toEqual(['todo-牛奶一-0']);
    slices();
    expect(head()).toBe('搜索“牛奶”2 个结果');
    expect(keys()).toEqual(['todo-牛奶二-1', 'todo-牛奶一-0']);
  });

  it('a data set indexed before opens with its results at once', () => {
    const data = todos('牛奶');
    const { field } = mount(data);
    fireEvent.focus(field);
    slices();
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(screen.queryByRole('region', { name: '搜索结果' })).toBeNull();
    fireEvent.focus(field);
    expect(panel().getAttribute('aria-busy')).toBe('false');
    expect(keys()).toEqual(['todo-牛奶-0']);
  });
});

describe('GlobalSearch once its index is built', () => {
  it.each([
    ['nothing recent: the heading of an empty query over the empty text', {}, '', '最近内容输入关键词可搜索全部内容', true],
    ['no match', {}, '牛奶', '搜索“牛奶”0 个结果', true],
    ['recent entries', todos('买牛奶'), '', '最近内容输入关键词可搜索全部内容', false],
  ])('%s', (_, data: SyncData, query, heading, empty) => {
    const { field } = mount(data);
    fireEvent.focus(field);
    if (query) fireEvent.change(field, { target: { value: query } });
    slices();
    expect(head()).toBe(heading);
    expect(panel().textContent?.includes('没有找到相关内容试试名称、备注、日期、完成量或记录属性')).toBe(empty);
  });
});
