import { describe, expect, it, vi } from 'vitest';
import { createBridge, type KavroIpc } from './bridge';
import { MemoryStorage } from './bridge_fake';

function hostIpc(answer: (command: string, args?: object) => Promise<unknown>): KavroIpc {
  return Object.freeze({ label: 'tray-panel', invoke: answer, listen: vi.fn(async () => () => undefined), emit: vi.fn() });
}

describe('createBridge', () => {
  it('is the desktop form exactly when the host injected its IPC object', () => {
    expect(createBridge({ __KAVRO_IPC__: hostIpc(async () => null) })).toMatchObject({ desktop: true, label: 'tray-panel' });
    expect(createBridge({})).toMatchObject({ desktop: false });
  });

  it('passes the host rejection value through unchanged (no Error wrapper)', async () => {
    const failure = { message: '连接超时', status: 0 };
    const bridge = createBridge({ __KAVRO_IPC__: hostIpc(async () => Promise.reject(failure)) });
    await expect(bridge.invoke('api_request', { input: { baseUrl: 'b', path: 'p' } })).rejects.toBe(failure);
  });

  it('hands prepared argument text to a host that takes it, and only the arguments to one that does not', async () => {
    const args = { input: { userId: 'u' } };
    const text = vi.fn(() => JSON.stringify(args));
    const invoke = vi.fn(async () => 'by value');
    const invokeText = vi.fn(async () => 'by text');
    const withText = createBridge({ __KAVRO_IPC__: { ...hostIpc(invoke), invokeText } });
    await expect(withText.invoke('storage_load_state', args, text)).resolves.toBe('by text');
    await expect(withText.invoke('storage_load_state', args)).resolves.toBe('by value');
    expect(invokeText.mock.calls).toEqual([['storage_load_state', '{"input":{"userId":"u"}}']]);
    const older = createBridge({ __KAVRO_IPC__: hostIpc(invoke) });
    await expect(older.invoke('storage_load_state', args, text)).resolves.toBe('by value');
    expect(text).toHaveBeenCalledTimes(1);
    expect(invoke.mock.calls).toEqual([['storage_load_state', args], ['storage_load_state', args]]);
  });

  it('in a browser, refuses commands and delivers app events to the sender and other pages', async () => {
    const channels: EventTarget[] = [];
    class FakeChannel extends EventTarget {
      constructor() {
        super();
        channels.push(this);
      }
      postMessage(data: unknown) {
        for (const c of channels) if (c !== this) c.dispatchEvent(new MessageEvent('message', { data }));
      }
    }
    const globals = { BroadcastChannel: FakeChannel as unknown as typeof BroadcastChannel, localStorage: new MemoryStorage() };
    const sender = createBridge(globals);
    const other = createBridge(globals);
    const got: string[] = [];
    await sender.listen('tray-data-updated', (p) => got.push(`sender:${p}`));
    const unlisten = await other.listen('tray-data-updated', (p) => got.push(`other:${p}`));
    await sender.emit('tray-data-updated', 1);
    unlisten();
    await sender.emit('tray-data-updated', 2);
    expect(got).toEqual(['other:1', 'sender:1', 'sender:2']);
    await expect(sender.invoke('logs_export', {})).rejects.toBe('Command logs_export not found');
    expect(sender.storage).toBe(globals.localStorage);
    expect(sender.locks).toBeNull();
  });
});
