import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { SyncData } from '../core/sync_data';
import { CraftPanel } from './CraftPanel';
import { craftPanelRows } from './craft_panel_model';
import { DEFAULT_EFFORT_ACCOUNT, type EffortAccount } from './effort';
import { FRUIT_STORE_KEY, FruitBoxStore, type FruitCollectionRecord, type FruitRecipeCard } from './fruit_store';
import type { CraftRecipe } from './fruits';
import { SkinDialog } from './SkinDialog';

const NOW = new Date(2026, 2, 10, 10).getTime();
afterEach(cleanup);
const data = (over: Partial<EffortAccount>, records: unknown[] = []): SyncData => ({
  effort_account: { ...DEFAULT_EFFORT_ACCOUNT, today_date: '2026-03-10', ...over }, effort_records: records,
});

function dialog(sync: SyncData) {
  const calls: string[] = [];
  const props = {
    open: true,
    data: sync,
    onClose: vi.fn(),
    refreshEffortAssets: vi.fn(async () => void calls.push('refresh')),
    redeemSkin: vi.fn(async (t: string, id: string) => void calls.push(`redeem ${t} ${id}`)),
    equipSkin: vi.fn(async (t: string, id: string) => void calls.push(`equip ${t} ${id}`)),
    showMessage: vi.fn(),
    now: () => NOW,
  };
  render(<SkinDialog {...props} />);
  return { props, calls };
}

const tileNames = () => within(screen.getByRole('listbox')).getAllByRole('option').map((o) => o.textContent);

// antd dialogs render slowly on a loaded machine.
describe('SkinDialog', { timeout: 20_000 }, () => {
  it('opens on the jar tab with the shown skins chosen and refreshes the account', async () => {
    const { calls } = dialog(data({ balance: 700, selected_jar_skin: 'GREEN' }, [
      { id: 'p', delta: 6, earned_date: '2026-03-10', _pending: true },
    ]));
    await waitFor(() => expect(calls).toEqual(['refresh']));
    expect(screen.getByTestId('effort-balance').textContent).toBe('706');
    expect(screen.getByText('今日 6 / 100 · 6 点待结算')).toBeTruthy();
    expect(tileNames()[0]).toBe('莫兰迪灰免费');
    expect(tileNames()[2]).toBe('已使用清新薄荷绿免费');
    expect(tileNames()[3]).toMatch(/^森林琥珀绿660 努力值$/);
    expect(screen.getByText('已兑换的皮肤永久可用。')).toBeTruthy();
    fireEvent.click(screen.getByRole('tab', { name: '水果皮肤' }));
    expect(tileNames().map((t) => t?.replace(/\d+ 努力值|免费|已使用/g, ''))).toEqual([
      '基础原色', '幻彩珍珠', '冰晶雪境', '翡翠森林', '落日云霞', '青瓷流金', '全息幻光', '月影晶石', '璀璨星河', '熔岩宝石', '蒸汽zu',
    ]);
    expect(screen.getAllByLabelText('未解锁')).toHaveLength(10);
  });

  it('redeems a skin after the confirmation, then equips it', async () => {
    const { calls, props } = dialog(data({ balance: 700 }));
    fireEvent.click(screen.getByRole('tab', { name: '水果皮肤' }));
    fireEvent.click(screen.getByRole('option', { name: /幻彩珍珠/ }));
    expect(screen.getByText('努力值兑换后永久可用。')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '660 努力值兑换' }));
    expect(screen.getByText('使用 660 努力值兑换并使用「幻彩珍珠」？')).toBeTruthy();
    expect(screen.getByText('兑换后永久可用。当前余额 700 努力值。')).toBeTruthy();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '确认兑换' })));
    expect(calls.slice(1)).toEqual(['redeem fruit pearl', 'equip fruit pearl']);
    expect(props.showMessage).not.toHaveBeenCalled();
  });

  it('disables every button and keeps the dialogs open while an action runs', async () => {
    const { props } = dialog(data({ balance: 700 }));
    let finish: () => void = () => undefined;
    props.redeemSkin.mockImplementationOnce(() => new Promise<undefined>((resolve) => (finish = () => resolve(undefined))));
    fireEvent.click(screen.getByRole('option', { name: /森林琥珀绿/ }));
    fireEvent.click(screen.getByRole('button', { name: '660 努力值兑换' }));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '确认兑换' })));
    const buttons = screen.getAllByRole('button').filter((b) => !b.classList.contains('ant-modal-close'));
    expect(buttons.every((b) => (b as HTMLButtonElement).disabled)).toBe(true);
    expect(document.querySelectorAll('.ant-modal-close')).toHaveLength(0);
    expect(props.equipSkin).not.toHaveBeenCalled();
    await act(async () => finish());
    expect(props.equipSkin).toHaveBeenCalledWith('jar', 'FOREST_AMBER_GREEN');
    expect((screen.getByRole('option', { name: /森林琥珀绿/ }) as HTMLButtonElement).disabled).toBe(false);
  });

  it('cannot redeem what the balance does not cover, and names the shortfall', () => {
    dialog(data({ balance: 100 }));
    fireEvent.click(screen.getByRole('option', { name: /星夜蓝/ }));
    expect((screen.getByRole('button', { name: '2660 努力值兑换' }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText('努力值兑换后永久可用。兑换还差 2560 点努力值。')).toBeTruthy();
  });

  it('applies only the changed type, and shows a failure', async () => {
    const { calls, props } = dialog(data({ fruit_unlocks: ['frost'] }));
    fireEvent.click(screen.getByRole('option', { name: /暖橘晚霞/ }));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '应用皮肤' })));
    expect(calls.slice(1)).toEqual(['equip jar DEFAULT']);
    expect(props.onClose).toHaveBeenCalled();
    props.equipSkin.mockRejectedValueOnce(new Error(''));
    fireEvent.click(screen.getByRole('tab', { name: '水果皮肤' }));
    fireEvent.click(screen.getByRole('option', { name: /冰晶雪境/ }));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '应用皮肤' })));
    expect(props.showMessage).toHaveBeenCalledWith('操作未成功，请稍后重试');
  });
});

const recipe = (id: string, ingredients: Record<string, number>): CraftRecipe => ({
  id, categoryId: '', name: `配方${id}`, description: '描述', rarity: 'EPIC', ingredients, imageUrl: `/crafts/${id}.svg`,
  jarWidth: 50, jarHeight: 50, isActive: true, availableFrom: null, availableUntil: null,
});
const card = (id: string, recipeId: string, obtainedAt: number, craftedAt: number | null = null): FruitRecipeCard => ({
  id, recipeId, sourceBoxId: null, sessionId: null, obtainedAt, craftedAt, status: 'active', createdAt: obtainedAt, updatedAt: obtainedAt, isDirty: false,
});
const apple = (id: string): FruitCollectionRecord => ({
  id, fruitId: 'APPLE', quantity: 1, sessionId: 's', collectedAt: NOW - 1000, rewardType: null, source: 'FOCUS_SESSION',
  isServerSynced: false, syncedAt: null, status: 'active', createdAt: NOW, updatedAt: NOW, isDirty: true,
});

describe('CraftPanel', { timeout: 20_000 }, () => {
  const catalogue = [recipe('one', { APPLE: 1 }), recipe('three', { APPLE: 3 })];

  it('orders craftable cards first, then newest obtained, crafted ones last by craft time', () => {
    const rows = craftPanelRows([
      card('old-crafted', 'one', 1, 10), card('short-new', 'three', 50), card('ok-old', 'one', 5),
      card('new-crafted', 'one', 2, 20), card('ok-new', 'one', 6), card('gone', 'missing', 99),
    ], catalogue, [apple('a1')], NOW);
    expect(rows.map((r) => r.card.id)).toEqual(['ok-new', 'ok-old', 'short-new', 'new-crafted', 'old-crafted']);
    expect(rows[2].ingredients).toEqual([{ fruitId: 'APPLE', have: 1, need: 3 }]);
  });

  it('crafts with a card and reports it', () => {
    const map = new Map<string, string>();
    const storage = { getItem: (k: string) => map.get(k) ?? null, setItem: (k: string, v: string) => void map.set(k, v), removeItem: (k: string) => void map.delete(k) } as Storage;
    const store = new FruitBoxStore(() => storage, { now: () => NOW });
    store.bind('u');
    map.set(`${FRUIT_STORE_KEY}:u`, JSON.stringify({ syncCursor: 0, boxes: [], collections: [apple('a1')], recipeCards: [card('c1', 'one', 1), card('c3', 'three', 2)] }));
    const showMessage = vi.fn();
    render(<CraftPanel open onClose={() => undefined} catalogue={catalogue} showMessage={showMessage} store={store} now={() => NOW} />);
    expect((screen.getByRole('button', { name: '材料不足' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: /^合\s?成$/ }));
    expect(showMessage).toHaveBeenCalledWith('「配方one」已放进本月罐罐');
    expect(screen.getByRole('button', { name: /^已合成$/ })).toBeTruthy();
    expect(screen.getByText('×1')).toBeTruthy();
  });

  it('says so when there are no cards', () => {
    render(<CraftPanel open onClose={() => undefined} catalogue={catalogue} showMessage={vi.fn()} store={new FruitBoxStore(() => null)} />);
    expect(screen.getByText('还没有配方卡')).toBeTruthy();
    expect(screen.getByText('开水果盲盒时有机会掉落配方卡，专注越久掉率越高。')).toBeTruthy();
  });
});
