import { describe, expect, it } from 'vitest';
import { createFakeBridge, MemoryStorage } from '../core/bridge_fake';
import type { FocusClockReading } from '../core/ipc_commands';
import { FOCUS_CLOCK_EPOCH_KEY, FocusClock } from './focus_clock';

const WALL = 1_760_000_000_000;

function host(reading: () => FocusClockReading | Promise<FocusClockReading>, storage: Storage = new MemoryStorage()) {
  return createFakeBridge({ storage, handlers: { focus_clock_read: reading } });
}

/** A window's clock with its own wall clock and high-resolution timer. */
function windowClock(bridge: ReturnType<typeof host>, wall: { now: number }, mono: { now: number }) {
  return new FocusClock({ bridge: () => bridge, wallNow: () => wall.now, monotonicNow: () => mono.now });
}

describe('the focus clock', () => {
  it('outside the host is the wall clock and reads nothing', async () => {
    const bridge = createFakeBridge({ desktop: false });
    const clock = new FocusClock({ bridge: () => bridge, wallNow: () => 1234 });
    await clock.refresh();
    expect([clock.now(), clock.clockId(), bridge.calls]).toEqual([1234, null, []]);
  });

  it('stores the epoch of the boot and counts on from the sample with the monotonic timer', async () => {
    const bridge = host(() => ({ elapsedMillis: 90_000, clockId: 'linux-a' }));
    const wall = { now: WALL };
    const mono = { now: 500 };
    const clock = windowClock(bridge, wall, mono);
    expect(clock.clockId()).toBeNull();
    await clock.refresh();
    expect(JSON.parse(bridge.storage!.getItem(FOCUS_CLOCK_EPOCH_KEY)!)).toEqual({ clockId: 'linux-a', origin: WALL - 90_000 });
    expect([clock.now(), clock.clockId()]).toEqual([WALL, 'linux-a']);
    mono.now += 2_500;
    wall.now += 3_600_000; // the user moved the wall clock: focus time does not follow
    expect(clock.now()).toBe(WALL + 2_500);
  });

  it('a second window keeps the stored origin of the boot, so both read the same focus time', async () => {
    const storage = new MemoryStorage();
    let elapsed = 90_000;
    const first = windowClock(host(() => ({ elapsedMillis: elapsed, clockId: 'linux-a' }), storage), { now: WALL }, { now: 0 });
    await first.refresh();
    elapsed += 60_000;
    // The second window starts after the wall clock was set back by ten minutes.
    const second = windowClock(host(() => ({ elapsedMillis: elapsed, clockId: 'linux-a' }), storage), { now: WALL + 60_000 - 600_000 }, { now: 7 });
    await second.refresh();
    expect(second.now()).toBe(WALL + 60_000);
    expect(JSON.parse(storage.getItem(FOCUS_CLOCK_EPOCH_KEY)!).origin).toBe(WALL - 90_000);
  });

  it.each([
    ['of another boot', JSON.stringify({ clockId: 'linux-old', origin: 5 })],
    ['without a usable origin', JSON.stringify({ clockId: 'linux-a', origin: 'x' })],
    ['that is not JSON', '{oops'],
  ])('replaces a stored epoch %s', async (_, text) => {
    const storage = new MemoryStorage();
    storage.setItem(FOCUS_CLOCK_EPOCH_KEY, text);
    const clock = windowClock(host(() => ({ elapsedMillis: 1_000, clockId: 'linux-a' }), storage), { now: WALL }, { now: 0 });
    await clock.refresh();
    expect(JSON.parse(storage.getItem(FOCUS_CLOCK_EPOCH_KEY)!)).toEqual({ clockId: 'linux-a', origin: WALL - 1_000 });
  });

  it('a failed read keeps the wall clock (or the last sample) and the next call reads again', async () => {
    let fail = true;
    const bridge = host(() => {
      if (fail) throw '无法读取连续时钟';
      return { elapsedMillis: 10, clockId: 'linux-a' };
    });
    const clock = windowClock(bridge, { now: WALL }, { now: 0 });
    await expect(clock.refresh()).resolves.toBeUndefined();
    expect([clock.now(), clock.clockId()]).toEqual([WALL, null]);
    fail = false;
    await clock.refresh();
    fail = true;
    await clock.refresh();
    expect([clock.now(), clock.clockId()]).toEqual([WALL, 'linux-a']);
    expect(bridge.calls.length).toBe(3);
  });

  it('calls during a read share it', async () => {
    let answer: (r: FocusClockReading) => void = () => undefined;
    const bridge = host(() => new Promise((resolve) => (answer = resolve)));
    const clock = windowClock(bridge, { now: WALL }, { now: 0 });
    const a = clock.refresh();
    const b = clock.refresh();
    expect(b).toBe(a);
    answer({ elapsedMillis: 1, clockId: 'linux-a' });
    await a;
    expect(bridge.calls.length).toBe(1);
  });

  it('survives a storage that refuses writes', async () => {
    const storage = new MemoryStorage();
    storage.setItem = () => {
      throw new Error('full');
    };
    const clock = windowClock(host(() => ({ elapsedMillis: 40, clockId: 'linux-a' }), storage), { now: WALL }, { now: 0 });
    await clock.refresh();
    expect(clock.now()).toBe(WALL);
  });
});
