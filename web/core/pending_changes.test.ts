import { describe, expect, it } from 'vitest';
import { PendingChanges } from './pending_changes';
import { createEmptySyncData, type SyncData, type SyncRow } from './sync_data';

const NOW = 1_800_000_000_000;
const row = (id: string, name: string, updated_at = 1): SyncRow => ({ id, name, status: 'active', updated_at });
const data = (todos: SyncRow[], extra: Partial<SyncData> = {}): SyncData => ({ ...createEmptySyncData(), todos, ...extra });
const pending = (tracker: PendingChanges) => tracker.capture().map((c) => [c.entity, c.payload.id, c.payload.name, c.payload.status]);

describe('track', () => {
  it.each<[string, SyncRow[], SyncRow[], unknown[][]]>([
    ['an equal copy records nothing', [row('a', 'x')], [{ ...row('a', 'x') }], []],
    ['a changed row is recorded', [row('a', 'x')], [row('a', 'y')], [['todos', 'a', 'y', 'active']]],
    ['a new row is recorded', [row('a', 'x')], [row('a', 'x'), row('b', 'new')], [['todos', 'b', 'new', 'active']]],
    ['a removed row becomes a deletion', [row('a', 'x'), row('b', 'y')], [row('a', 'x')], [['todos', 'b', 'y', 'deleted']]],
    ['with two rows of one id the last decides: equal', [row('a', 'x')], [row('a', 'y'), { ...row('a', 'x') }], []],
    ['with two rows of one id the last decides: changed', [row('a', 'x')], [{ ...row('a', 'x') }, row('a', 'z')], [['todos', 'a', 'z', 'active']]],
  ])('%s', (_name, before, after, expected) => {
    const tracker = new PendingChanges(() => NOW);
    tracker.track(data(before), data(after));
    expect(pending(tracker)).toEqual(expected);
  });

  it('stamps a removal with the current time and skips collections whose array is the same', () => {
    const tracker = new PendingChanges(() => NOW);
    const before = data([row('a', 'x')], { countdowns: [row('c', 'c')] });
    tracker.track(before, { ...before, todos: [] });
    expect(tracker.capture().map((c) => c.payload.updated_at)).toEqual([NOW]);
  });

  it('keeps one change per record, the latest, in the place it first took', () => {
    const tracker = new PendingChanges(() => NOW);
    const v0 = data([row('a', '0'), row('b', '0')]);
    const v1 = data([row('a', '1'), row('b', '0')]);
    const v2 = data([row('a', '1'), row('b', '1')]);
    const v3 = data([row('a', '2'), row('b', '1')]);
    tracker.track(v0, v1);
    tracker.track(v1, v2);
    tracker.track(v2, v3);
    expect(pending(tracker)).toEqual([['todos', 'a', '2', 'active'], ['todos', 'b', '1', 'active']]);
  });
});

describe('capture and acknowledge', () => {
  it('a record changed again after the capture stays pending', () => {
    const tracker = new PendingChanges(() => NOW);
    const v0 = data([row('a', '0'), row('b', '0')]);
    const v1 = data([row('a', '1'), row('b', '1')]);
    tracker.track(v0, v1);
    const captured = tracker.capture();
    tracker.track(v1, data([row('a', '2'), row('b', '1')]));
    tracker.acknowledge(captured);
    expect(pending(tracker)).toEqual([['todos', 'a', '2', 'active']]);
  });

  it('payload groups the given changes by collection in list order', () => {
    const tracker = new PendingChanges(() => NOW);
    tracker.track(createEmptySyncData(), data([row('a', 'x'), row('b', 'y')], { countdowns: [row('c', 'z')] }));
    expect(tracker.payload()).toEqual({ todos: [row('a', 'x'), row('b', 'y')], countdowns: [row('c', 'z')] });
    tracker.clear();
    expect(tracker.payload()).toEqual({});
  });
});

describe('overlay', () => {
  it('replaces rows of the same id in place and adds missing ones at the front', () => {
    const tracker = new PendingChanges(() => NOW);
    tracker.track(data([row('a', '0'), row('b', '0')]), data([row('a', 'mine'), row('b', '0'), row('n1', 'new'), row('n2', 'new 2')]));
    const server = data([row('z', 'server'), row('a', 'server'), row('b', '0')]);
    expect(tracker.overlay(server).todos).toEqual([row('n2', 'new 2'), row('n1', 'new'), row('z', 'server'), row('a', 'mine'), row('b', '0')]);
  });

  it('returns the very same data set when nothing is pending', () => {
    const server = data([row('a', 'x')]);
    expect(new PendingChanges().overlay(server)).toBe(server);
  });
});
