import { act, render, renderHook } from '@testing-library/react';
import { StrictMode, type ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setPageBridge } from '../core/bridge';
import { createFakeBridge, type FakeBridge } from '../core/bridge_fake';
import { FocusClock, setPageFocusClock } from './focus_clock';
import { FocusTimerProvider, useSharedFocusTimer } from './FocusTimerProvider';
import { SELECTED_FOCUS_TARGET_KEY, TRAY_SELECTED_FOCUS_ITEM_KEY } from './tray_channel';
import { TIMER_LEDGER_UPDATED_EVENT } from './timer_ledger';
import { useTrayTimer } from './useTrayTimer';

const BASE = 1_760_000_000_000;
let bridge: FakeBridge;

beforeEach(() => {
  vi.useFakeTimers({ now: BASE });
  bridge = createFakeBridge({
    handlers: {
      focus_clock_read: () => ({ elapsedMillis: Date.now() - BASE + 1_000, clockId: 'linux-a' }),
      tray_set_title: () => null,
    },
  });
  setPageBridge(bridge);
  setPageFocusClock(new FocusClock({ bridge: () => bridge, monotonicNow: () => Date.now() }));
});

afterEach(() => {
  setPageBridge(null);
  setPageFocusClock(null);
  vi.useRealTimers();
});

const wrapper = ({ children }: { children?: ReactNode }) => <FocusTimerProvider>{children}</FocusTimerProvider>;
const titles = () => bridge.calls.filter((c) => c.command === 'tray_set_title').map((c) => (c.args as { title: unknown }).title);
const settle = () => act(() => vi.advanceTimersByTimeAsync(0));

describe('FocusTimerProvider', () => {
  it('useSharedFocusTimer outside the provider throws', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(() => renderHook(() => useSharedFocusTimer())).toThrow('useSharedFocusTimer must be used within FocusTimerProvider');
  });

  it('gives the main window the timer state and sets the status item title while a session is open', async () => {
    const { result } = renderHook(() => useSharedFocusTimer(), { wrapper });
    await settle();
    expect(result.current.state).toMatchObject({ status: 'idle', focusDuration: 25, restDuration: 5, currentCycle: 1 });
    expect(result.current).toMatchObject({ sessionActive: false, running: false, displayTime: '25:00' });
    expect(titles()).toEqual([null]);

    await act(() => result.current.actions.start());
    await act(() => vi.advanceTimersByTimeAsync(2_000));
    expect(result.current.state).toMatchObject({ status: 'focusing', owner: 'main', elapsed: 2, totalFocusTime: 2 });
    expect(result.current).toMatchObject({ sessionActive: true, running: true, displayTime: '24:58' });
    expect(titles().slice(-1)).toEqual(['24:58']);

    await act(() => result.current.actions.stop());
    expect(result.current.state.status).toBe('completed');
    expect(titles().slice(-1)).toEqual([null]);
  });

  it('the title follows a record adopted from another window', async () => {
    const { result } = renderHook(() => useSharedFocusTimer(), { wrapper });
    await settle();
    await act(() => result.current.actions.start());
    const held = bridge.emitted.at(-1)!.payload as Record<string, unknown>;
    await act(() =>
      bridge.emit(TIMER_LEDGER_UPDATED_EVENT, {
        ...held, status: 'paused', runStartedAt: null, focusMs: 600_000, roundFocusMs: 600_000, revision: (held.revision as number) + 1,
      }),
    );
    expect(result.current.state.status).toBe('paused');
    expect(titles().slice(-1)).toEqual(['15:00']);
  });

  it('setFocusDuration and setRestDuration each keep the other value', async () => {
    const { result } = renderHook(() => useSharedFocusTimer(), { wrapper });
    await settle();
    await act(async () => result.current.actions.setFocusDuration(40));
    await act(async () => result.current.actions.setRestDuration(8));
    expect(result.current.state).toMatchObject({ focusDuration: 40, restDuration: 8 });
  });

  it('the selected event starts from the tray key and sets the target; the target is stored', async () => {
    bridge.storage!.setItem(TRAY_SELECTED_FOCUS_ITEM_KEY, 'E1');
    bridge.storage!.setItem(SELECTED_FOCUS_TARGET_KEY, JSON.stringify({ entityType: 'todo', entityId: 'T1' }));
    const { result } = renderHook(() => useSharedFocusTimer(), { wrapper });
    await settle();
    expect(result.current.selectedEventId).toBe('E1');
    expect(result.current.selectedTarget).toEqual({ entityType: 'todo', entityId: 'T1' });
    act(() => result.current.setSelectedEventId('E2'));
    expect(result.current.selectedTarget).toEqual({ entityType: 'event_item', entityId: 'E2' });
    expect(bridge.storage!.getItem(TRAY_SELECTED_FOCUS_ITEM_KEY)).toBe('E2');
    expect(JSON.parse(bridge.storage!.getItem(SELECTED_FOCUS_TARGET_KEY)!)).toEqual({ entityType: 'event_item', entityId: 'E2' });
    act(() => result.current.setSelectedEventId(null));
    expect(bridge.storage!.getItem(TRAY_SELECTED_FOCUS_ITEM_KEY)).toBeNull();
    expect(bridge.storage!.getItem(SELECTED_FOCUS_TARGET_KEY)).toBe('null');
  });

  it('renders its children', () => {
    const { getByText } = render(<FocusTimerProvider><p>页面</p></FocusTimerProvider>);
    expect(getByText('页面')).toBeTruthy();
  });
});

describe('useTrayTimer', () => {
  it('seeds a missing record with the given durations and starts with its owner', async () => {
    const { result } = renderHook(() => useTrayTimer(45, 10));
    await settle();
    expect(result.current.snapshot).toMatchObject({ focusMinutes: 45, restMinutes: 10, displayTime: '45:00' });
    await act(() => result.current.actions.start());
    expect(result.current.snapshot.owner).toBe('tray');
  });

  it('mounted twice in strict mode, it still ticks once per interval', async () => {
    const { result } = renderHook(() => useTrayTimer(), { wrapper: StrictMode });
    await settle();
    await act(() => result.current.actions.start());
    const reads = () => bridge.calls.filter((c) => c.command === 'focus_clock_read').length;
    const before = reads();
    await act(() => vi.advanceTimersByTimeAsync(1_000));
    expect(reads() - before).toBe(4);
    expect(result.current.snapshot.displayTime).toBe('24:59');
  });
});
