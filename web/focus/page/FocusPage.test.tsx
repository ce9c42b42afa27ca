import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { MemoryRouter, useLocation } from 'react-router-dom';
import { writeEventFocusPlan } from '../focus_targets';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setPageBridge } from '../../core/bridge';
import { createFakeBridge, type FakeBridge } from '../../core/bridge_fake';
import { FocusClock, setPageFocusClock } from '../focus_clock';
import { FocusTimerProvider } from '../FocusTimerProvider';
import { REFLECTION_DRAFT_KEY } from '../focus_faces';
import { createLedger, TIMER_LEDGER_KEY } from '../timer_ledger';
import { FocusStartPanel, FocusTimerSettingsDialog } from './FocusControls';
import { FocusPage, type FocusPageProps } from './FocusPage';

const DAY = 86_400_000;
let BASE = 1_760_000_000_000;
let bridge: FakeBridge;
let floatFails = false;
let floatVisible = false;

beforeEach(() => {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  } as unknown as typeof ResizeObserver;
  // Runs are told apart by their start: each test starts its runs at another time.
  BASE += DAY;
  vi.useFakeTimers({ now: BASE, toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date', 'performance'] });
  floatFails = false;
  floatVisible = false;
  bridge = createFakeBridge({
    handlers: {
      focus_clock_read: () => ({ elapsedMillis: Date.now() - BASE + 1_000, clockId: 'linux-a' }),
      tray_set_title: () => null,
      focus_float_toggle: () => {
        if (floatFails) throw '打开专注小窗失败: no display';
        floatVisible = !floatVisible;
        return floatVisible;
      },
      'plugin:window|is_visible': ({ label }) => {
        if (label !== 'focus-float' || !floatVisible) throw 'window not found';
        return true;
      },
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

let where = '';
function Where() {
  const l = useLocation();
  where = l.search;
  return null;
}

const events = [
  { id: 'e1', name: '阅读', status: 'normal', sort_order: 1 },
  { id: 'e2', name: '写作', status: 'normal', sort_order: 2 },
];
const todos = [{ id: 't1', name: '整理笔记', status: 'active' }];
const plans = [{ id: 'p1', name: '每日背单词', plan_group_id: 'g1', record_type: 'CHECK_IN' }];
const planGroups = [{ id: 'g1', status: 'active' }];

function renderPage(path: string, overrides: Partial<FocusPageProps> = {}) {
  const props: FocusPageProps = {
    events, sessions: [], rewardSessions: [], todos, plans, taskLists: [], planGroups,
    privacyHidden: false, privacyRevision: 0, allowRewards: false, effort: null,
    onSaveFocusPreference: vi.fn(), onSaveFocusSession: vi.fn(), ...overrides,
  };
  const view = render(
    <FocusTimerProvider>
      <MemoryRouter initialEntries={[path]}>
        <FocusPage {...props} />
        <Where />
      </MemoryRouter>
    </FocusTimerProvider>,
  );
  return { props, view };
}

const settle = (ms = 0) => act(() => vi.advanceTimersByTimeAsync(ms));
const click = async (name: string) => {
  fireEvent.click(screen.getByRole('button', { name }));
  await settle();
};
const ledger = () => JSON.parse(bridge.storage!.getItem(TIMER_LEDGER_KEY) ?? 'null');

/** A run of this window that another window finished: stored as completed. */
async function finishedElsewhere(seconds: number, owner = 'main') {
  act(() => {
    bridge.storage!.setItem(TIMER_LEDGER_KEY, JSON.stringify({
      ...(ledger() ?? createLedger()), status: 'completed', owner, focusMs: seconds * 1000, roundFocusMs: seconds * 1000, sessionStartedAt: Date.now(),
      completionTimestamp: Date.now() + seconds * 1000, revision: Date.now() + 10,
    }));
    window.dispatchEvent(new StorageEvent('storage', { key: TIMER_LEDGER_KEY }));
  });
  await settle(300);
}

async function runFor(seconds: number) {
  await click('开始专注');
  await settle(seconds * 1000);
  await click('停止');
  await settle();
}

describe('recording a finished run', () => {
  it('a run of 59 s goes back to idle with no dialog', async () => {
    const { props } = renderPage('/app/focus?eventId=e1');
    await settle();
    await runFor(59);
    expect(screen.queryByText('专注完成')).toBeNull();
    expect(ledger().status).toBe('idle');
    expect(props.onSaveFocusSession).not.toHaveBeenCalled();
  });

  it('a run of 60 s opens the dialog; "完成" records it once with the target, mood and reflection, then resets', async () => {
    const { props, view } = renderPage('/app/focus?eventId=e2');
    await settle();
    await runFor(60);
    expect(screen.getByText('专注完成')).toBeTruthy();
    expect(screen.getByText('1 分钟')).toBeTruthy();
    // A remount while the dialog is open shows the same run again, not a second one.
    view.unmount();
    renderPage('/app/focus?eventId=e2', { onSaveFocusSession: props.onSaveFocusSession });
    await settle();
    expect(screen.getAllByText('专注完成')).toHaveLength(1);
    fireEvent.click(screen.getByRole('radio', { name: /全神贯注/ }));
    fireEvent.change(screen.getByLabelText('专注感悟（可选）'), { target: { value: '很顺' } });
    await click('完成');
    expect(props.onSaveFocusSession).toHaveBeenCalledTimes(1);
    const row = vi.mocked(props.onSaveFocusSession).mock.calls[0][0];
    expect(row).toMatchObject({
      entity_type: 'event_item', entity_id: 'e2', focus_item_id: 'e2', focus_item_name: '写作', duration: 60,
      focus_mode: 'relaxed', mood: 'focused', reflection: '很顺', status: 'normal', start_time: BASE, end_time: BASE + 60_000,
    });
    expect(JSON.parse(String(row.notes))).toEqual({ kavroFocusSession: { timerMode: 'pomodoro' } });
    expect(ledger().status).toBe('idle');
    expect(screen.queryByText('专注完成')).toBeNull();
  });

  it('"放弃" records nothing; a tray-owned run is left to the tray panel', async () => {
    const { props } = renderPage('/app/focus');
    await settle();
    await runFor(61);
    await click('放弃');
    expect(props.onSaveFocusSession).not.toHaveBeenCalled();
    expect(ledger().status).toBe('idle');
    await finishedElsewhere(120, 'tray');
    expect(screen.queryByText('专注完成')).toBeNull();
    expect(ledger().status).toBe('completed');
  });

  it.each<[number, boolean, string[]]>([
    [25 * 60, false, ['放弃', '先存着', '现在开启']],
    [24 * 60 + 30, false, ['放弃', '先存着', '现在开启']],
    [24 * 60 + 29, false, ['放弃', '完成']],
    [60, true, ['放弃', '先存着', '现在开启']],
  ])('a run of %i s (first focus %s) offers the buttons %j', async (seconds, first, buttons) => {
    const earlier = first ? [] : [{ id: 's0', status: 'normal', duration: 600, start_time: BASE - 86_400_000 }];
    renderPage('/app/focus?eventId=e1', { allowRewards: true, rewardSessions: earlier });
    await settle();
    await finishedElsewhere(seconds);
    const footer = screen.getByText('放弃').closest('.ant-modal-footer')!;
    expect([...footer.querySelectorAll('button')].map((b) => b.textContent)).toEqual(buttons);
    if (buttons.includes('先存着')) expect(screen.getByText(first ? '首次专注奖励，点击开启' : '点击开启，或先存进星穹宝库')).toBeTruthy();
    else expect(screen.getByText('未获得水果盲盒')).toBeTruthy();
  });
});

describe('targets, plans and the URL', () => {
  it('takes the todo before the event from the URL, and a picked plan replaces both in the URL', async () => {
    renderPage('/app/focus?eventId=e1&todoId=t1');
    await settle();
    expect(screen.getByRole('button', { name: '整理笔记' })).toBeTruthy();
    await click('整理笔记');
    fireEvent.click(screen.getByRole('option', { name: /每日背单词/ }));
    expect(screen.getByText('已选择：每日背单词')).toBeTruthy();
    await click('确定');
    expect(where).toBe('?planId=p1');
    expect(screen.getByRole('button', { name: '每日背单词' })).toBeTruthy();
  });

  it('loads the target plan and saves every change made on the page for the shown target', async () => {
    const withPlan = [{ ...events[0], extra_info: JSON.stringify({ focusPreference: { timerMode: 'pomodoro', focusDuration: 45, restDuration: 10, repeatType: '2次' } }) }];
    const { props } = renderPage('/app/focus?eventId=e1', { events: withPlan });
    await settle();
    expect(screen.getAllByText('45:00').length).toBeGreaterThan(0);
    fireEvent.click(screen.getByRole('tab', { name: '正计时' }));
    await settle();
    expect(props.onSaveFocusPreference).toHaveBeenLastCalledWith(
      { entityType: 'event_item', entityId: 'e1' },
      expect.objectContaining({ mode: 'timer', focusMinutes: 0, restMinutes: 0, pomodoroCount: 2 }),
    );
    expect(ledger()).toMatchObject({ mode: 'timer', focusMinutes: 0 });
  });
});

describe('the record list', () => {
  const session = { id: 's1', entity_type: 'event_item', entity_id: 'e1', focus_item_name: '阅读', start_time: BASE - 3_600_000, end_time: BASE - 2_100_000, duration: 1500, status: 'normal', mood: 'normal' };

  it('a click opens the session popup, whose "编辑" opens the edit dialog that saves the change', async () => {
    const onUpdateFocusSession = vi.fn();
    renderPage('/app/focus', { sessions: [session], onUpdateFocusSession, onDeleteFocusSession: vi.fn() });
    await settle();
    fireEvent.click(screen.getByRole('button', { name: /阅读.*25m/ }));
    const popup = screen.getByRole('dialog', { name: '专注记录详情' });
    expect(popup.textContent).toContain('阅读');
    fireEvent.click(within(popup).getByRole('button', { name: '更多操作' }));
    fireEvent.click(within(popup).getByRole('menuitem', { name: '编辑' }));
    expect(screen.queryByRole('dialog', { name: '专注记录详情' })).toBeNull();
    const form = screen.getByRole('dialog', { name: '编辑专注记录' });
    fireEvent.click(within(form).getByRole('button', { name: '专注' }));
    fireEvent.click(within(form).getByRole('button', { name: '保存修改' }));
    expect(onUpdateFocusSession).toHaveBeenCalledWith(expect.objectContaining({ id: 's1', mood: 'focused', duration: 1500 }));
    expect(screen.queryByRole('dialog', { name: '编辑专注记录' })).toBeNull();
  });

  it('offers "编辑" and "删除" on a record; "编辑" opens the edit dialog, a delete asks first and hands the row over', async () => {
    const onDeleteFocusSession = vi.fn();
    renderPage('/app/focus', { sessions: [session], onDeleteFocusSession, onUpdateFocusSession: vi.fn() });
    await settle();
    const row = screen.getByRole('button', { name: /阅读.*25m/ });
    fireEvent.contextMenu(row, { clientX: 40, clientY: 50 });
    fireEvent.click(screen.getByText('编辑'));
    expect(screen.getByRole('dialog', { name: '编辑专注记录' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '取消' }));
    fireEvent.contextMenu(row, { clientX: 40, clientY: 50 });
    fireEvent.click(screen.getByText('删除'));
    expect(screen.getByText('确定删除这条专注记录吗？')).toBeTruthy();
    expect(onDeleteFocusSession).not.toHaveBeenCalled();
    fireEvent.click(screen.getAllByRole('button', { name: '删除' }).at(-1)!);
    expect(onDeleteFocusSession).toHaveBeenCalledWith(session);
  });
});

describe('the time editor', () => {
  it('sets a one-minute pomodoro that stays when the saved plan comes back in the row', async () => {
    function Stateful() {
      const [rows, setRows] = useState<Record<string, unknown>[]>(events);
      return (
        <FocusPage
          events={rows} sessions={[]} rewardSessions={[]} todos={[]} plans={[]} taskLists={[]} planGroups={[]}
          privacyHidden={false} privacyRevision={0} allowRewards={false} effort={null} onSaveFocusSession={vi.fn()}
          onSaveFocusPreference={(target, plan) => setRows((r) => r.map((row) => (row.id === target.entityId ? writeEventFocusPlan(row, plan) : row)))}
        />
      );
    }
    render(
      <FocusTimerProvider>
        <MemoryRouter initialEntries={['/app/focus?eventId=e1']}>
          <Stateful />
        </MemoryRouter>
      </FocusTimerProvider>,
    );
    await settle();
    await click('25:00');
    const field = screen.getByRole('spinbutton', { name: '专注分钟' });
    fireEvent.change(field, { target: { value: '1' } });
    fireEvent.keyDown(field, { key: 'Enter', code: 'Enter', keyCode: 13 });
    await settle();
    expect(ledger()).toMatchObject({ mode: 'pomodoro', focusMinutes: 1 });
    expect(screen.getByRole('button', { name: '01:00' })).toBeTruthy();
  });
});

describe('while a run goes on', () => {
  it('falls back to the in-page card when the floating window cannot open, and keeps the reflection draft until idle', async () => {
    floatFails = true;
    renderPage('/app/focus?eventId=e1');
    await settle();
    await click('开始专注');
    await click('打开专注小窗');
    expect(screen.getByRole('region', { name: '专注小窗' })).toBeTruthy();
    expect(screen.getByRole('button', { name: '关闭专注小窗' })).toBeTruthy();
    fireEvent.change(screen.getByPlaceholderText('写下这段专注的感悟'), { target: { value: '草稿' } });
    expect(bridge.storage!.getItem(REFLECTION_DRAFT_KEY)).toBe('草稿');
    await click('停止');
    expect(ledger().status).toBe('idle');
    expect(bridge.storage!.getItem(REFLECTION_DRAFT_KEY)).toBeNull();
  });

  it('the floating-window button follows the real window: open when the page comes, closed when it closes itself', async () => {
    floatVisible = true;
    renderPage('/app/focus?eventId=e1');
    await settle();
    await click('开始专注');
    expect(screen.getByRole('button', { name: '关闭专注小窗' })).toBeTruthy();
    // The floating window closes itself ("关闭小窗") and says so.
    floatVisible = false;
    await act(() => bridge.emit('focus-float-state', false));
    expect(screen.getByRole('button', { name: '打开专注小窗' })).toBeTruthy();
    await click('打开专注小窗');
    expect(floatVisible).toBe(true);
    expect(screen.getByRole('button', { name: '关闭专注小窗' })).toBeTruthy();
    await click('关闭专注小窗');
    expect(floatVisible).toBe(false);
    expect(screen.getByRole('button', { name: '打开专注小窗' })).toBeTruthy();
  });

  it('the in-page card opens at the bottom right, clear of the header, and drags inside the frame\'s no-drag panel', async () => {
    floatFails = true;
    render(
      <FocusTimerProvider>
        <MemoryRouter initialEntries={['/app/focus?eventId=e1']}>
          <main data-no-window-drag="">
            <FocusPage
              events={events} sessions={[]} rewardSessions={[]} todos={todos} plans={plans} taskLists={[]} planGroups={planGroups}
              privacyHidden={false} privacyRevision={0} allowRewards={false} effort={null} onSaveFocusPreference={vi.fn()} onSaveFocusSession={vi.fn()}
            />
          </main>
        </MemoryRouter>
      </FocusTimerProvider>,
    );
    await settle();
    await click('开始专注');
    await click('打开专注小窗');
    const card = screen.getByRole('region', { name: '专注小窗' });
    const at = () => [parseFloat(card.style.left), parseFloat(card.style.top)];
    expect(at()).toEqual([window.innerWidth - 340 - 24, window.innerHeight - 156 - 24]);
    const body = within(card).getByText('专注中 · 第 1 轮');
    fireEvent.pointerDown(body, { button: 0, clientX: 700, clientY: 650, pointerId: 1 });
    fireEvent.pointerMove(card, { clientX: 600, clientY: 550, pointerId: 1 });
    fireEvent.pointerUp(card, { pointerId: 1 });
    expect(at()).toEqual([window.innerWidth - 340 - 24 - 100, window.innerHeight - 156 - 24 - 100]);
  });

  it('shows only the hidden texts in privacy mode', async () => {
    renderPage('/app/focus?eventId=e1', { privacyHidden: true });
    await settle();
    await click('开始专注');
    expect(screen.getByText('专注内容已隐藏')).toBeTruthy();
    expect(screen.queryByText('阅读')).toBeNull();
    expect(screen.getByRole('button', { name: '暂停' })).toBeTruthy();
    expect(screen.getByRole('button', { name: '结束专注' })).toBeTruthy();
  });
});

describe('the rounds controls', () => {
  const plan = (pomodoroCount: number) => ({ mode: 'pomodoro' as const, focusMinutes: 25, restMinutes: 5, pomodoroCount, autoNext: true });

  // 12 rounds at most; a larger count from older data stays reachable after stepping down.
  it.each<[number, string[], string, number]>([
    [11, ['+', '+', '+'], '12 个', 12],
    [15, ['-', '+'], '15 个', 15],
  ])('the settings stepper from %i rounds pressed %j shows %s and applies %i', (count, presses, shown, applied) => {
    const onApply = vi.fn();
    render(<FocusTimerSettingsDialog plan={plan(count)} onApply={onApply} onClose={() => undefined} />);
    for (const p of presses) fireEvent.click(screen.getByRole('button', { name: p === '+' ? '增加番茄个数' : '减少番茄个数' }));
    const stepper = screen.getByRole('group', { name: '番茄个数' });
    expect(within(stepper).getByText(shown)).toBeTruthy();
    expect(within(stepper).getByRole<HTMLButtonElement>('button', { name: '增加番茄个数' }).disabled).toBe(applied === Math.max(12, count));
    fireEvent.click(screen.getByRole('button', { name: '确定' }));
    expect(onApply).toHaveBeenCalledWith(plan(applied));
  });

  it.each([
    [4, '12'],
    [20, '20'],
  ])('the start panel slider for %i rounds ends at %s', (count, max) => {
    render(<FocusStartPanel selection={null} plan={plan(count)} onChange={() => undefined} onStart={() => undefined} />);
    expect(within(screen.getByRole('group', { name: '专注轮次' })).getByRole('slider').getAttribute('aria-valuemax')).toBe(max);
  });
});
