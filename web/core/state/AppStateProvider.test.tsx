import { act, render, renderHook, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { storeKit, USER } from '../app_store_kit';
import { DISPLAY_MODES_KEY } from '../display_modes';
import { createEmptySyncData } from '../sync_data';
import { AppStateProvider, useAppState, useOptionalAppState, useRawAppState } from './AppStateProvider';
import { useDisplayMode } from './useDisplayMode';

const list = (id: string) => ({ id, name: id, type: 'TODO', status: 'active', sort_order: id === 'home' ? 0 : 1, updated_at: 1 });

function Probe() {
  const filtered = useAppState();
  const raw = useRawAppState();
  const names = (v: typeof raw) => (v.state.data.task_lists as { id: string }[]).map((l) => l.id).join(',');
  return (
    <p>
      filtered={names(filtered)}|{String(filtered.state.ui.selectedTaskListId)} raw={names(raw)}|{String(raw.state.ui.selectedTaskListId)}
    </p>
  );
}

describe('AppStateProvider', () => {
  it('the hooks fail outside the provider; the optional one gives null', () => {
    expect(() => renderHook(() => useAppState())).toThrow('useAppState must be used inside AppStateProvider');
    expect(() => renderHook(() => useRawAppState())).toThrow('useRawAppState must be used inside AppStateProvider');
    expect(renderHook(() => useOptionalAppState()).result.current).toBeNull();
  });

  it('the filtered context follows the display mode, the raw one keeps everything', async () => {
    const kit = storeKit({ snapshot: { ...createEmptySyncData(), task_lists: [list('home'), list('work')] } });
    render(
      <AppStateProvider store={kit.store}>
        <Probe />
      </AppStateProvider>,
    );
    await act(() => kit.store.settled());
    expect(screen.getByText(/filtered=/).textContent).toBe('filtered=home,work|home raw=home,work|home');
    act(() => {
      kit.storage.setItem(DISPLAY_MODES_KEY, JSON.stringify({ [USER]: { mode: 'work', lists: { work: { work: true } } } }));
      window.dispatchEvent(new Event('storage'));
    });
    // The raw selection is repaired onto a visible list by the store; the filtered data hides the other list.
    act(() => kit.events.dispatchEvent(new Event('kavro-display-mode-change')));
    expect(screen.getByText(/filtered=/).textContent).toBe('filtered=work|work raw=home,work|work');
  });

  it('useDisplayMode re-reads on the change event and on another window\'s storage event', () => {
    const kit = storeKit({ auth: null });
    const { result } = renderHook(() => useDisplayMode(USER, kit.storage));
    expect(result.current.preferences.mode).toBe('standard');
    const first = result.current.revision;
    act(() => result.current.savePreferences({ ...result.current.preferences, mode: 'life' }));
    expect(result.current.preferences.mode).toBe('life');
    expect(result.current.revision).not.toBe(first);
    act(() => {
      kit.storage.setItem(DISPLAY_MODES_KEY, JSON.stringify({ [USER]: { mode: 'work' } }));
      window.dispatchEvent(new Event('storage'));
    });
    expect(result.current.preferences.mode).toBe('work');
  });
});
