import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { FruitBoxHost, useFruitBoxOpener } from './FruitBoxHost';
import { FruitBoxOpenOverlay } from './FruitBoxOpenOverlay';
import { FruitBoxVault } from './FruitBoxVault';
import { FRUIT_STORE_KEY, FRUIT_STORE_WRITE_FAILED, FruitBoxStore, type FruitDrop } from './fruit_store';
import { JAR_SKIN_PREVIEW_FRUITS } from './jar_model';
import { PhysicsJar } from './PhysicsJar';
import { shelfUrl } from './FruitShelf3D';

afterEach(cleanup);
const NOW = new Date(2026, 2, 10, 9).getTime();

function storeWithBoxes(count: number, options: { quota?: number } = {}) {
  const map = new Map<string, string>();
  let quota = options.quota ?? Infinity;
  const storage = {
    getItem: (k: string) => map.get(k) ?? null,
    setItem: (k: string, v: string) => {
      if (v.length > quota) throw new DOMException('full', 'QuotaExceededError');
      map.set(k, v);
    },
    removeItem: (k: string) => void map.delete(k),
  } as Storage;
  let clock = NOW;
  const store = new FruitBoxStore(() => storage, { now: () => clock, random: () => 0.1, catalogue: () => [] });
  store.bind('u');
  for (let i = 0; i < count; i += 1) {
    clock += 60_000;
    store.grantFruitBox({ sessionId: `s${i}`, focusMinutes: 25 + i * 10, isFirstFocus: i === 0, now: clock });
  }
  return { store, map, refuseWrites: () => (quota = 0) };
}

const drop = (fruitId: string, i: number, over: Partial<FruitDrop> = {}): FruitDrop => ({ id: `d${i}`, boxId: `b${i}`, fruitId, rewardType: null, recipe: null, ...over });

describe('FruitBoxVault', { timeout: 60_000 }, () => {
  it('lists the boxes newest first with their minutes, bonus and time; batches need 5 and 10 boxes', () => {
    const { store } = storeWithBoxes(9);
    const onOpen = vi.fn();
    render(<FruitBoxVault store={store} onClose={vi.fn()} onOpen={onOpen} onOpenPokedex={vi.fn()} />);
    expect(screen.getByText('9 个水果盲盒还没打开')).toBeTruthy();
    const rows = screen.getAllByRole('listitem');
    expect(rows[0].textContent).toContain('专注 105 分钟');
    expect(rows[0].textContent).toContain('稀有加成 +160% · 03-10 09:09');
    expect(rows[8].textContent).toMatch(/^✦专注 25 分钟首次基础几率/);
    expect((screen.getByRole('button', { name: '开启 5 个' }) as HTMLButtonElement).disabled).toBe(false);
    expect((screen.getByRole('button', { name: '开启 10 个' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: '开启 5 个' }));
    const newest = store.listUnopenedBoxes().slice(0, 5).map((b) => b.id);
    expect(onOpen).toHaveBeenCalledWith(newest, 5);
    fireEvent.click(screen.getAllByRole('button', { name: '开启' })[2]);
    expect(onOpen).toHaveBeenLastCalledWith([store.listUnopenedBoxes()[2].id], 1);
  });

  it('follows the store and says what earns a box when none waits; Escape closes', () => {
    const { store } = storeWithBoxes(1);
    const onClose = vi.fn();
    render(<FruitBoxVault store={store} onClose={onClose} onOpen={vi.fn()} onOpenPokedex={vi.fn()} />);
    expect(screen.queryByRole('button', { name: '开启 5 个' })).toBeNull();
    act(() => void store.openFruitBoxes(store.listUnopenedBoxes().map((b) => b.id), 1, NOW));
    expect(screen.getByText('还没有未开启的盲盒')).toBeTruthy();
    expect(screen.getByText('先把盲盒存起来，之后可以一起开')).toBeTruthy();
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(onClose).toHaveBeenCalled();
  });
});

describe('FruitBoxOpenOverlay', { timeout: 20_000 }, () => {
  it('shows one fruit as a card at once under reduced motion, and offers the next boxes', () => {
    const onOpenMore = vi.fn();
    render(<FruitBoxOpenOverlay fruits={[drop('WATERMELON', 0)]} batchSize={1} remainingCount={4} onDismiss={vi.fn()} onOpenMore={onOpenMore} reducedMotion />);
    const overlay = screen.getByRole('dialog', { name: '开启水果盲盒' });
    expect(overlay.textContent).toContain('恭喜获得');
    expect(overlay.textContent).toContain('西瓜');
    expect(overlay.textContent).toContain('很少掉落的水果');
    fireEvent.click(screen.getByRole('button', { name: '再开1个' }));
    expect(onOpenMore).toHaveBeenCalledWith(1);
  });

  it('lists a batch with its count, rewards and recipe cards; no 再开 when nothing waits', () => {
    const onDismiss = vi.fn();
    render(<FruitBoxOpenOverlay reducedMotion batchSize={5} remainingCount={0} onDismiss={onDismiss} onOpenMore={vi.fn()}
      fruits={[drop('APPLE', 0), drop('ZONGZI', 1, { rewardType: 'AVATAR_FRAME' }), drop('KIWI', 2), drop('PEAR', 3)]} />);
    expect(screen.getByText('3 个水果')).toBeTruthy();
    expect(screen.getByText('额外获得 🖼头像框 ×1')).toBeTruthy();
    expect(screen.queryByRole('button', { name: /再开/ })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: '开心收下' }));
    expect(onDismiss).toHaveBeenCalled();
  });

  it('draws nothing and shows no result when every fruit is unknown', () => {
    render(<FruitBoxOpenOverlay reducedMotion fruits={[drop('KIWI', 0)]} batchSize={1} remainingCount={0} onDismiss={vi.fn()} onOpenMore={vi.fn()} />);
    expect(screen.queryByText('恭喜获得')).toBeNull();
  });
});

function Host({ store, sessions, showMessage }: { store: FruitBoxStore; sessions: Record<string, unknown>[]; showMessage(t: string): void }) {
  const opener = useFruitBoxOpener({ sessions, store, now: () => NOW, showMessage });
  return (
    <>
      <button type="button" onClick={() => opener.open(store.listUnopenedBoxes().slice(0, 5).map((b) => b.id), 5)}>open five</button>
      <FruitBoxHost opener={opener} store={store} />
    </>
  );
}

describe('opening from a page', { timeout: 20_000 }, () => {
  it('opens five, offers the three left, and opens those with 再开3个', () => {
    vi.stubGlobal('matchMedia', () => ({ matches: true }));
    const { store } = storeWithBoxes(8);
    render(<Host store={store} sessions={[]} showMessage={vi.fn()} />);
    fireEvent.click(screen.getByRole('button', { name: 'open five' }));
    expect(screen.getByText('5 个水果')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '再开3个' }));
    expect(screen.getByText('3 个水果')).toBeTruthy();
    expect(store.listUnopenedBoxes()).toHaveLength(0);
    expect(screen.queryByRole('button', { name: /再开/ })).toBeNull();
    vi.unstubAllGlobals();
  });

  it('shows nothing as collected when the store cannot keep the opened boxes, and tells the user', () => {
    const { store, map, refuseWrites } = storeWithBoxes(2);
    const before = map.get(`${FRUIT_STORE_KEY}:u`);
    refuseWrites();
    const showMessage = vi.fn();
    render(<Host store={store} sessions={[]} showMessage={showMessage} />);
    fireEvent.click(screen.getByRole('button', { name: 'open five' }));
    expect(showMessage).toHaveBeenCalledWith(`水果盲盒开启失败：${FRUIT_STORE_WRITE_FAILED}`);
    expect(screen.queryByRole('dialog', { name: '开启水果盲盒' })).toBeNull();
    expect(map.get(`${FRUIT_STORE_KEY}:u`)).toBe(before);
  });
});

describe('PhysicsJar frames', { timeout: 20_000 }, () => {
  function frames() {
    const queue = new Map<number, (t: number) => void>();
    let id = 0;
    let t = 0;
    return {
      request: (cb: (t: number) => void) => (queue.set(++id, cb), id),
      cancel: (n: number) => void queue.delete(n),
      pending: () => queue.size,
      run(n: number) {
        for (let i = 0; i < n && queue.size > 0; i += 1) {
          const [key, cb] = [...queue][0];
          queue.delete(key);
          t += 16;
          cb(t);
        }
      },
    };
  }

  it('asks for frames while fruits fall and none once the pile rests; a shake wakes it', () => {
    const f = frames();
    const ref = { current: null as null | { shake(): void } };
    render(<PhysicsJar ref={ref} items={JAR_SKIN_PREVIEW_FRUITS.slice(0, 6)} jarSkin="GRAY" fruitSkin="default" autoShake={false} tilt={0} frames={f} reducedMotion={false} />);
    expect(screen.getByRole('group', { name: '水果物理罐，拖动水果可以让它们滚动和碰撞' })).toBeTruthy();
    expect(f.pending()).toBe(1);
    f.run(2000);
    expect(f.pending()).toBe(0);
    act(() => ref.current!.shake());
    expect(f.pending()).toBe(1);
  });

  it('with the sway on stops asking for frames once the pile no longer visibly moves', () => {
    const f = frames();
    render(<PhysicsJar items={JAR_SKIN_PREVIEW_FRUITS.slice(0, 6)} jarSkin="GRAY" fruitSkin="default" autoShake tilt={0} frames={f} reducedMotion={false} />);
    f.run(300);
    expect(f.pending()).toBe(1);
    f.run(4000);
    expect(f.pending()).toBe(0);
  });

  it('stops while the document is hidden and goes on when it is shown', () => {
    const f = frames();
    render(<PhysicsJar items={JAR_SKIN_PREVIEW_FRUITS.slice(0, 3)} jarSkin="GRAY" fruitSkin="default" autoShake tilt={0} frames={f} reducedMotion={false} />);
    f.run(5);
    const state = vi.spyOn(document, 'visibilityState', 'get').mockReturnValue('hidden');
    act(() => void document.dispatchEvent(new Event('visibilitychange')));
    expect(f.pending()).toBe(0);
    state.mockReturnValue('visible');
    act(() => void document.dispatchEvent(new Event('visibilitychange')));
    expect(f.pending()).toBe(1);
    state.mockRestore();
  });

  it('comes up settled and still under reduced motion', () => {
    const f = frames();
    const { container } = render(<PhysicsJar items={JAR_SKIN_PREVIEW_FRUITS.slice(0, 10)} jarSkin="GREEN" fruitSkin="pearl" autoShake tilt={0} frames={f} reducedMotion />);
    f.run(3);
    expect(f.pending()).toBe(0);
    const shown = [...container.querySelectorAll<HTMLElement>('[data-key]')].filter((n) => n.style.visibility === 'visible');
    expect(shown).toHaveLength(10);
  });

  it('keeps the pile in the cache on teardown and restores it', () => {
    const f = frames();
    const cache = new Map();
    const items = JAR_SKIN_PREVIEW_FRUITS.slice(0, 4);
    const first = render(<PhysicsJar items={items} jarSkin="GRAY" fruitSkin="default" autoShake={false} tilt={0} cache={cache} cacheKey="2026-03:0" frames={f} reducedMotion />);
    const placed = first.container.querySelector<HTMLElement>('[data-key="skin-preview-1"]')!.style.transform;
    first.unmount();
    expect(cache.get('2026-03:0')).toHaveLength(4);
    const again = render(<PhysicsJar items={items} jarSkin="GRAY" fruitSkin="default" autoShake={false} tilt={0} cache={cache} cacheKey="2026-03:0" frames={f} reducedMotion={false} />);
    expect(again.container.querySelector<HTMLElement>('[data-key="skin-preview-1"]')!.style.transform).toBe(placed);
  });
});

describe('3-D shelf address', () => {
  it.each([
    ['http://127.0.0.1:8787/', 'tok/+=', 'http://127.0.0.1:8787/h5/fruit-shelf-3d.html#token=tok%2F%2B%3D'],
    ['http://127.0.0.1:8787', null, 'http://127.0.0.1:8787/h5/fruit-shelf-3d.html'],
    ['https://svc.example/base/', 'a b', 'https://svc.example/base/h5/fruit-shelf-3d.html#token=a%20b'],
  ])('under %s with token %s', (base, token, url) => {
    expect(shelfUrl(base, token)).toBe(url);
  });
});
