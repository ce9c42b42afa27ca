import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createEmptySyncData, type SyncData, type SyncRow } from './sync_data';
import { diffEntities, UNDO_CONFLICT, undoPatch, type UndoOffer, UndoSlot } from './undo';

const T = 1_800_000_000_000;
const row = (id: string, fields: Record<string, unknown> = {}): SyncRow => ({ id, status: 'active', updated_at: T, ...fields });
const data = (extra: Partial<SyncData>): SyncData => ({ ...createEmptySyncData(), ...extra });

describe('the undo slot', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('a new offer replaces the idle one; the offer disappears after 3 s and cannot be run then', async () => {
    const slot = new UndoSlot();
    const seen: (UndoOffer | null)[] = [];
    slot.subscribeUndo((offer) => seen.push(offer));
    const first = vi.fn(async () => undefined);
    const second = vi.fn(async () => undefined);
    slot.offerUndo('一', first);
    slot.offerUndo('二', second);
    expect(slot.current()).toMatchObject({ id: 2, message: '二', state: 'idle' });
    await vi.advanceTimersByTimeAsync(3_000);
    expect(slot.current()).toBeNull();
    await slot.runUndo();
    expect(first).not.toHaveBeenCalled();
    expect(second).not.toHaveBeenCalled();
    expect(seen.map((o) => o?.message ?? null)).toEqual([null, '一', '二', null]);
  });

  it.each<[string, () => Promise<unknown>, string]>([
    ['success says "已撤销"', async () => undefined, '已撤销'],
    ['a failure shows its message', async () => { throw new Error(UNDO_CONFLICT); }, UNDO_CONFLICT],
    ['a failure without message shows the default', async () => { throw new Error(''); }, '撤销失败，请重试'],
  ])('running an offer: %s for 2 s', async (_name, undo, message) => {
    const slot = new UndoSlot();
    slot.offerUndo('记录成功', undo);
    const running = slot.runUndo();
    expect(slot.current()?.state).toBe('undoing');
    await running;
    expect(slot.current()).toMatchObject({ message, state: 'done', undo: null });
    await vi.advanceTimersByTimeAsync(1_999);
    expect(slot.current()?.message).toBe(message);
    await vi.advanceTimersByTimeAsync(1);
    expect(slot.current()).toBeNull();
  });
});

describe('one undo at a time', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('an offer made while an undo runs stays when that undo ends, and keeps its own 3 s', async () => {
    const slot = new UndoSlot();
    let finish: () => void = () => undefined;
    slot.offerUndo('待办已完成', () => new Promise<void>((resolve) => { finish = resolve; }));
    const running = slot.runUndo();
    const newer = slot.offerUndo('记录成功', async () => undefined);
    finish();
    await running;
    expect(slot.current()).toBe(newer);
    await vi.advanceTimersByTimeAsync(2_999);
    expect(slot.current()).toBe(newer);
    await vi.advanceTimersByTimeAsync(1);
    expect(slot.current()).toBeNull();
  });

  it('running the same offer twice runs its undo once', async () => {
    const slot = new UndoSlot();
    const undo = vi.fn(async () => undefined);
    slot.offerUndo('打卡成功', undo);
    await Promise.all([slot.runUndo(), slot.runUndo()]);
    await slot.runUndo();
    expect(undo).toHaveBeenCalledTimes(1);
    expect(slot.current()).toMatchObject({ message: '已撤销', state: 'done' });
  });
});

describe('diffEntities and undoPatch', () => {
  const before = data({ todos: [row('a', { name: 'old' }), row('b')], effort_records: [row('e')] });
  const after = data({
    todos: [row('n', { name: 'new', updated_at: T + 200 }), row('a', { name: 'changed', updated_at: T + 200 }), row('b')],
    effort_records: [row('e', { delta: 5 })],
  });

  it('lists new and changed rows, never effort records', () => {
    expect(diffEntities(before, after).map((c) => [c.key, c.after.id, c.before?.name ?? null])).toEqual([
      ['todos', 'n', null],
      ['todos', 'a', 'old'],
    ]);
  });

  it('restores the old row and deletes a new one, stamped after the current row', () => {
    const patch = undoPatch(diffEntities(before, after), after, T + 150);
    expect(patch.todos).toEqual([
      row('n', { name: 'new', status: 'deleted', updated_at: T + 201 }),
      row('a', { name: 'old', updated_at: T + 201 }),
    ]);
    expect(undoPatch(diffEntities(before, after), after, T + 5_000).todos?.map((r) => r.updated_at)).toEqual([T + 5_000, T + 5_000]);
  });

  it('accepts a row only restamped since, refuses one changed since', () => {
    const changes = diffEntities(before, after);
    const restamped = data({ todos: [row('n', { name: 'new', updated_at: T + 300 }), row('a', { name: 'changed', updated_at: T + 300 })] });
    expect(undoPatch(changes, restamped, 0).todos?.map((r) => r.updated_at)).toEqual([T + 301, T + 301]);
    const edited = data({ todos: [row('n', { name: 'new', updated_at: T + 200 }), row('a', { name: 'edited again', updated_at: T + 300 })] });
    expect(() => undoPatch(changes, edited, 0)).toThrow(UNDO_CONFLICT);
  });
});
