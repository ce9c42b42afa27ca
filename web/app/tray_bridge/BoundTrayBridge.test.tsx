import { act, render } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setPageBridge } from '../../core/bridge';
import { storeKit } from '../actions/actions_kit';
import { MainStateProvider } from '../state/main_state';
import { createEmptySyncData, rowsOf } from '../../core/sync_data';
import { TRAY_TASKS_KEY } from '../../focus';
import { BoundTrayBridge } from './BoundTrayBridge';

// The todo is due "today": a fixed clock keeps the test's day and the bridge's day the same near midnight.
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2026, 11, 18, 23, 59, 59, 900));
});
afterEach(() => {
  setPageBridge(null);
  vi.useRealTimers();
});

const today = () => {
  const d = new Date();
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
};

describe('the tray bridge on the main window store', () => {
  it("publishes the store's todos and ticks one asked for from the panel", async () => {
    const now = Date.now();
    const snapshot = {
      ...createEmptySyncData(),
      task_lists: [{ id: 'L1', name: '工作', type: 'TODO', status: 'active', sort_order: 0, created_at: now, updated_at: now }],
      todos: [{ id: 'T1', name: '写周报', task_list_id: 'L1', status: 'active', is_completed: false, due_date: today(), sort_order: 0, created_at: now, updated_at: now }],
    };
    const kit = storeKit({ snapshot });
    setPageBridge(kit.bridge);
    render(
      <MemoryRouter initialEntries={['/app/today']}>
        <MainStateProvider store={kit.store}>
          <BoundTrayBridge />
        </MainStateProvider>
      </MemoryRouter>,
    );
    await act(() => kit.store.settled());
    expect(kit.storage.getItem(TRAY_TASKS_KEY)).toContain('写周报');

    await act(async () => {
      kit.bridge.emit('tray-toggle-todo', 'T1');
      await kit.store.settled();
    });
    await act(() => kit.store.settled());
    const todo = rowsOf(kit.store.state.data, 'todos').find((t) => t.id === 'T1');
    expect(todo?.is_completed).toBe(true);
  });
});
