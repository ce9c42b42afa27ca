import { act, fireEvent, render, screen } from '@testing-library/react';
import { useRef } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { MemoryStorage } from '../core/bridge_fake';
import { loadUiPrefs, UI_PREFS_KEY } from '../core/ui_prefs';
import { ListHeader, ListHeaderSlotContext } from './ListHeader';
import { SplitResizer } from './SplitResizer';
import { DETAIL_SPLIT_BREAKPOINT, splitColumns, splitRatio, storedSplitRatio, useSplitPaneWidth } from './split_pane';

afterEach(() => {
  document.body.innerHTML = '';
});

describe('the list/detail split', () => {
  it.each<[number, number | null, string]>([
    [1000, 0.9, '636px 4px 1fr'],
    [1000, 0.1, '320px 4px 1fr'],
    [1000, 0.5, '500px 4px 1fr'],
    [1000, null, 'minmax(320px, 1fr) 4px 1fr'],
  ])('a %d px content with ratio %s has columns %s', (width, ratio, columns) => {
    expect(splitColumns(width, ratio, 320)).toBe(columns);
  });

  it.each<[unknown, number | null]>([[0.5, 0.5], [0, null], [1, null], ['0.4', null], [Number.NaN, null]])('stored %s reads as %s', (value, ratio) => {
    expect(storedSplitRatio(value)).toBe(ratio);
  });

  it('a saved ratio is rounded to three decimals and kept inside 0.001..0.999; a zero width gives 0.5', () => {
    expect(splitRatio(333.3333, 1000)).toBe(0.333);
    expect(splitRatio(0, 1000)).toBe(0.001);
    expect(splitRatio(1000, 1000)).toBe(0.999);
    expect(splitRatio(10, 0)).toBe(0.5);
    expect(DETAIL_SPLIT_BREAKPOINT).toBe(684);
  });

  it('dragging the handle follows the pointer, clamps and saves the ratio in place of the older key', () => {
    const storage = new MemoryStorage();
    storage.setItem(UI_PREFS_KEY, JSON.stringify({ todoListWidth: 400, viewMode: 'week' }));
    function Split() {
      const ref = useRef<HTMLDivElement>(null);
      const split = useSplitPaneWidth(true, ref, 'todoListRatio', 320, storage);
      return (
        <div ref={ref} data-testid="split" data-columns={split.columns} data-dragging={String(split.dragging)}>
          <div data-testid="list" />
          <SplitResizer dragging={split.dragging} onDragStart={split.onDragStart} />
        </div>
      );
    }
    render(<Split />);
    const container = screen.getByTestId('split');
    const list = screen.getByTestId('list');
    container.getBoundingClientRect = () => ({ width: 1000 }) as DOMRect;
    list.getBoundingClientRect = () => ({ width: 500 }) as DOMRect;
    const handle = screen.getByRole('separator', { name: '调整列表宽度' });
    fireEvent.mouseDown(handle, { button: 0, clientX: 500 });
    expect(document.body.style.cursor).toBe('col-resize');
    expect(handle.getAttribute('data-dragging')).toBe('true');
    act(() => {
      fireEvent.mouseMove(window, { clientX: 900 });
    });
    act(() => {
      fireEvent.mouseUp(window);
    });
    expect(loadUiPrefs(storage)).toEqual({ viewMode: 'week', todoListRatio: 0.636 });
    expect(document.body.style.cursor).toBe('');
    expect(handle.getAttribute('data-dragging')).toBeNull();
  });
});

describe('ListHeader', () => {
  it('renders into the slot the tasks page provides, and nothing without one', () => {
    const slot = document.createElement('div');
    document.body.appendChild(slot);
    const { unmount } = render(
      <ListHeaderSlotContext.Provider value={slot}>
        <ListHeader title="工作" subtitle="3 项" />
      </ListHeaderSlotContext.Provider>,
    );
    expect(slot.querySelector('h1')?.textContent).toBe('工作');
    expect(slot.querySelector('header')?.getAttribute('data-variant')).toBe('embedded');
    unmount();
    const { container } = render(<ListHeader title="无处可放" />);
    expect(container.innerHTML).toBe('');
    expect(screen.queryByText('无处可放')).toBeNull();
  });
});
