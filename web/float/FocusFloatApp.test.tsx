import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setPageBridge } from '../core/bridge';
import { createFakeBridge, type FakeBridge } from '../core/bridge_fake';
import { UI_PREFS_KEY } from '../core/ui_prefs';
import {
  parseDockClock, FocusClock, setPageFocusClock, TIMER_LEDGER_KEY, type FocusTimerStatus, TRAY_FOCUS_ITEMS_KEY,
  TRAY_SELECTED_FOCUS_ITEM_KEY, floatPrimary, floatSecondary, floatStatusLine, floatTone,
} from '../focus';
import { FocusFloatApp, FocusFloatDockTab, readFloatContext } from './FocusFloatApp';

const BASE = 1_760_000_000_000;
let bridge: FakeBridge;

beforeEach(() => {
  vi.useFakeTimers({ now: BASE, toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date', 'performance'] });
  bridge = createFakeBridge({
    handlers: {
      focus_clock_read: () => ({ elapsedMillis: Date.now() - BASE + 1_000, clockId: 'linux-a' }),
      tray_open_main: () => null,
    },
  });
  setPageBridge(bridge);
  setPageFocusClock(new FocusClock({ bridge: () => bridge, monotonicNow: () => Date.now() }));
});
afterEach(() => {
  cleanup();
  setPageBridge(null);
  setPageFocusClock(null);
  vi.useRealTimers();
});

const settle = (ms = 0) => act(() => vi.advanceTimersByTimeAsync(ms));

describe('the card by status', () => {
  it.each<[FocusTimerStatus, string, string | null, string | null, string]>([
    ['idle', '番茄钟 · 准备开始', '开始专注', null, 'idle'],
    ['focusing', '专注中 · 第 1 / 4 轮', '暂停', '结束专注', 'focus'],
    ['paused', '已暂停 · 第 1 / 4 轮', '继续', '结束专注', 'paused'],
    ['resting', '休息中 · 第 1 / 4 轮', '暂停', '跳过休息', 'rest'],
    ['resting_paused', '休息已暂停 · 第 1 / 4 轮', '继续', '跳过休息', 'paused'],
    ['awaiting_rest', '专注结束 · 第 1 / 4 轮', '开始休息', '结束专注', 'waiting'],
    ['awaiting_focus', '休息结束 · 第 1 / 4 轮', '开始下一轮', '结束专注', 'waiting'],
    ['completed', '本次专注已结束 · 第 1 / 4 轮', null, null, 'idle'],
  ])('%s: "%s", primary %s, secondary %s, tone %s', (status, line, primary, secondary, tone) => {
    const rounds = status === 'resting' || status === 'resting_paused' || status === 'awaiting_focus' ? 1 : 0;
    expect(floatStatusLine('pomodoro', status, status === 'awaiting_focus' ? 0 : rounds, 4)).toBe(line);
    expect(floatPrimary(status)?.label ?? null).toBe(primary);
    expect(floatSecondary(status)?.label ?? null).toBe(secondary);
    expect(floatTone(status)).toBe(tone);
  });
});

it('a finished run counts its last round, not one past the plan', () => {
  expect(floatStatusLine('pomodoro', 'completed', 1, 1)).toBe('本次专注已结束 · 第 1 / 1 轮');
  expect(floatStatusLine('pomodoro', 'completed', 4, 4)).toBe('本次专注已结束 · 第 4 / 4 轮');
});

describe('the dock tab', () => {
  it.each<['vertical' | 'horizontal', boolean, string, string]>([
    ['vertical', true, '1:05:30', '1小时05分30秒'],
    ['vertical', false, '24:59', '24分'],
    ['horizontal', true, '1:05:30', '1:05:30'],
    ['horizontal', false, '24:59', '24分'],
  ])('%s, seconds %s, %s reads %s', (layout, showSeconds, time, text) => {
    render(<FocusFloatDockTab side="right" layout={layout} showSeconds={showSeconds} status="focusing" clock={parseDockClock(time)} progress={0.5} onExpand={() => undefined} />);
    expect(screen.getByRole('button', { name: '展开专注小窗' }).textContent).toBe(text);
  });

  it('a click expands; Enter expands; a press that travels 4 px does not', () => {
    const expand = vi.fn();
    render(<FocusFloatDockTab side="left" layout="vertical" showSeconds status="focusing" clock={parseDockClock('10:00')} progress={0} onExpand={expand} />);
    const tab = screen.getByRole('button', { name: '展开专注小窗' });
    fireEvent.pointerDown(tab, { button: 0, clientX: 10, clientY: 10 });
    fireEvent.pointerUp(tab, { clientX: 12, clientY: 11 });
    fireEvent.keyDown(tab, { key: 'Enter' });
    fireEvent.pointerDown(tab, { button: 0, clientX: 10, clientY: 10 });
    fireEvent.pointerMove(tab, { clientX: 14, clientY: 10 });
    fireEvent.pointerUp(tab, { clientX: 14, clientY: 10 });
    expect(expand).toHaveBeenCalledTimes(2);
  });
});

describe('FocusFloatApp', () => {
  it('reads the selected item, the flip face and the dock preferences from the shared keys', () => {
    bridge.storage!.setItem(TRAY_FOCUS_ITEMS_KEY, JSON.stringify([{ id: 'e1', name: '阅读', icon: 'emoji:📘', targetDuration: 25, restDuration: 5 }]));
    bridge.storage!.setItem(TRAY_SELECTED_FOCUS_ITEM_KEY, 'e1');
    bridge.storage!.setItem(UI_PREFS_KEY, JSON.stringify({ focusTimerStyle: 'room', focusFloatDockLayout: 'horizontal', focusFloatDockSeconds: false }));
    expect(readFloatContext()).toEqual({
      item: { id: 'e1', name: '阅读', icon: 'emoji:📘', targetDuration: 25, restDuration: 5 },
      timerStyle: 'ring',
      dock: { layout: 'horizontal', showSeconds: false },
    });
  });

  it.each<[number, string, boolean]>([[45, 'idle', false], [61, 'completed', true]])(
    'stopping a main-owned run after %i s leaves it %s; the main window comes forward: %s',
    async (seconds, status, opened) => {
      const dockWindow = { geometry: async () => null, setRect: async () => undefined };
      render(<FocusFloatApp dockWindow={dockWindow} />);
      await settle();
      fireEvent.click(screen.getByRole('button', { name: '开始专注' }));
      await settle(seconds * 1000);
      fireEvent.click(screen.getByRole('button', { name: '结束专注' }));
      await settle();
      expect(JSON.parse(bridge.storage!.getItem(TIMER_LEDGER_KEY)!).status).toBe(status);
      const calls = bridge.calls.filter((c) => c.command === 'tray_open_main');
      expect(calls.map((c) => c.args)).toEqual(opened ? [{ page: 'focus' }] : []);
    },
  );
});
