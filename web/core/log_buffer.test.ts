import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFakeBridge } from './bridge_fake';
import type { LogEntry } from './ipc_commands';
import { LOG_RETENTION_MS, LOG_STORAGE_KEY, LogBuffer, formatLogs, recentLogs, type LogClock } from './log_buffer';

function manualClock(start = 1_700_000_000_000): LogClock & { t: number; fire(): void; pending: number } {
  let timers: (() => void)[] = [];
  const clock = {
    t: start,
    get pending() {
      return timers.length;
    },
    now: () => clock.t,
    setTimeout: (fn: () => void) => {
      timers.push(fn);
      return timers.length;
    },
    clearTimeout: () => {
      timers = [];
    },
    fire() {
      const due = timers;
      timers = [];
      due.forEach((fn) => fn());
    },
  };
  return clock;
}

afterEach(() => vi.restoreAllMocks());

describe('LogBuffer in the desktop host', () => {
  it('keeps the newest 1,000 of 1,200 entries and hands them over in batches of 100', async () => {
    const batches: LogEntry[][] = [];
    const bridge = createFakeBridge({ handlers: { logs_append: ({ entries }) => (batches.push(entries), null) } });
    const clock = manualClock();
    const buffer = new LogBuffer(bridge, clock, () => undefined);
    for (let i = 0; i < 1200; i += 1) buffer.log('INFO', 't', `entry ${i}`);
    expect(buffer.queue).toHaveLength(1000);
    expect(clock.pending).toBe(1); // one timer for the whole burst
    await buffer.flush();
    expect(batches.map((b) => b.length)).toEqual(Array(10).fill(100));
    expect(batches[0][0].message).toBe('entry 200');
    expect(batches[9][99].message).toBe('entry 1199');
  });

  it('flushes 500 ms after the first entry, through the timer', async () => {
    const append = vi.fn(() => null);
    const bridge = createFakeBridge({ handlers: { logs_append: append } });
    const clock = manualClock();
    const buffer = new LogBuffer(bridge, clock, () => undefined);
    buffer.log('WARN', 'tag', 'a');
    buffer.log('WARN', 'tag', 'b');
    expect(append).not.toHaveBeenCalled();
    clock.fire();
    await buffer.flush();
    expect(append).toHaveBeenCalledTimes(1);
    expect(buffer.queue).toHaveLength(0);
  });

  it('drops a failed batch, reports it outside the log and goes on with the next', async () => {
    let calls = 0;
    const bridge = createFakeBridge({
      handlers: {
        logs_append: () => {
          calls += 1;
          if (calls === 1) throw '日志目录不可写 token=abc';
          return null;
        },
      },
    });
    const reported: unknown[][] = [];
    const buffer = new LogBuffer(bridge, manualClock(), (...v) => void reported.push(v));
    for (let i = 0; i < 150; i += 1) buffer.log('INFO', 't', i);
    await buffer.flush();
    expect(calls).toBe(2);
    expect(reported).toEqual([['日志写入失败', '日志目录不可写 token=[已隐藏]']]);
    expect(buffer.queue).toHaveLength(0);
  });

  it('never runs two hand-overs at once', async () => {
    let active = 0;
    let most = 0;
    const bridge = createFakeBridge({
      handlers: {
        logs_append: async () => {
          active += 1;
          most = Math.max(most, active);
          await new Promise((r) => setTimeout(r, 5));
          active -= 1;
          return null;
        },
      },
    });
    const buffer = new LogBuffer(bridge, manualClock(), () => undefined);
    buffer.log('INFO', 't', 1);
    const first = buffer.flush();
    buffer.log('INFO', 't', 2);
    await Promise.all([first, buffer.flush(), buffer.flush()]);
    expect(most).toBe(1);
    expect(buffer.queue).toHaveLength(0);
  });
});

describe('LogBuffer in a browser', () => {
  it('stores entries, forgetting those older than 7 days and keeping the newest 500', async () => {
    const bridge = createFakeBridge({ desktop: false });
    const clock = manualClock();
    const old: LogEntry = { at: clock.t - LOG_RETENTION_MS - 1, level: 'INFO', tag: 'old', message: 'x' };
    const kept: LogEntry = { at: clock.t - LOG_RETENTION_MS, level: 'INFO', tag: 'edge', message: 'y' };
    bridge.storage!.setItem(LOG_STORAGE_KEY, JSON.stringify([old, kept]));
    const buffer = new LogBuffer(bridge, clock, () => undefined);
    buffer.log('INFO', 'new', 'z');
    await buffer.flush();
    const stored = JSON.parse(bridge.storage!.getItem(LOG_STORAGE_KEY)!) as LogEntry[];
    expect(stored.map((e) => e.tag)).toEqual(['edge', 'new']);

    for (let i = 0; i < 600; i += 1) buffer.log('INFO', 'n', i);
    await buffer.flush();
    const after = JSON.parse(bridge.storage!.getItem(LOG_STORAGE_KEY)!) as LogEntry[];
    expect(after).toHaveLength(500);
    expect(after.at(-1)!.message).toBe('599');
  });

  it('treats an unreadable stored value as empty', async () => {
    const bridge = createFakeBridge({ desktop: false });
    bridge.storage!.setItem(LOG_STORAGE_KEY, '{not json');
    const buffer = new LogBuffer(bridge, manualClock(), () => undefined);
    buffer.log('ERROR', 't', 'm');
    await buffer.flush();
    expect(JSON.parse(bridge.storage!.getItem(LOG_STORAGE_KEY)!)).toHaveLength(1);
  });
});

describe('formatting', () => {
  it('writes one line per entry, each ended by a line feed', () => {
    const text = formatLogs([
      { at: Date.UTC(2024, 0, 2, 3, 4, 5), level: 'WARN', tag: '同步', message: 'a b' },
      { at: 0, level: 'INFO', tag: 't', message: '' },
    ]);
    expect(text).toBe('2024-01-02T03:04:05.000Z [WARN] [同步] a b\n1970-01-01T00:00:00.000Z [INFO] [t] \n');
    expect(recentLogs([], 0)).toEqual([]);
  });
});
