import { describe, expect, it, vi } from 'vitest';
import { KavroApi } from './api_client';
import { createFakeBridge, MemoryStorage } from './bridge_fake';
import { applyFontLevel, FONT_LEVEL_KEY, setFontLevel } from './font_level';
import type { ApiRequest } from './ipc_commands';
import {
  isPomodoroCountUp, refreshSyncedSettings, saveSyncedSetting, SYNCED_SETTINGS_KEY, syncedSetting, type SyncedSettingsEnv,
} from './synced_settings';

function setup(serverList: unknown[] = [], fail = false) {
  const requests: ApiRequest[] = [];
  const bridge = createFakeBridge({
    handlers: {
      api_request: ({ input }) => {
        requests.push(input);
        if (fail) throw { message: '网络请求失败', status: 0 };
        return { success: true, data: input.path === 'api/settings' ? serverList : {} };
      },
    },
  });
  const storage = new MemoryStorage();
  const events: string[] = [];
  const env: SyncedSettingsEnv = { storage, dispatch: (name) => events.push(name), listen: () => () => undefined, now: () => 5_000 };
  return { api: new KavroApi('http://127.0.0.1:9/', bridge), storage, env, events, requests };
}

describe('synced settings', () => {
  it('a server entry replaces the cached one when at least as new', async () => {
    const kit = setup([
      { key: 'older', value: 'server', updatedAt: 99 },
      { key: 'equal', value: 'server', updatedAt: 100 },
      { key: 'newer', value: 'server', updatedAt: 101 },
      { key: 'pomodoroCountUp', value: 'true', updatedAt: 1 },
    ]);
    const cached = { value: 'local', updatedAt: 100 };
    kit.storage.setItem(SYNCED_SETTINGS_KEY, JSON.stringify({ older: cached, equal: cached, newer: cached }));
    await refreshSyncedSettings(kit.api, 'T', kit.env);
    expect(['older', 'equal', 'newer'].map((k) => syncedSetting(k, kit.env))).toEqual(['local', 'server', 'server']);
    expect(isPomodoroCountUp(kit.env)).toBe(true);
    expect(kit.events).toEqual(['ziruvivuvu-synced-settings']);
  });

  it('saving caches first and posts the setting; a failed post keeps the local value', async () => {
    const kit = setup([], true);
    await expect(saveSyncedSetting(kit.api, 'T', 'pomodoroCountUp', 'true', kit.env)).rejects.toThrow('网络请求失败');
    expect(syncedSetting('pomodoroCountUp', kit.env)).toBe('true');
    expect(kit.requests.map((r) => [r.method, r.path, r.body])).toEqual([
      ['POST', 'api/settings/sync', { key: 'pomodoroCountUp', value: 'true', updatedAt: 5_000 }],
    ]);
    expect(kit.events).toEqual(['ziruvivuvu-synced-settings']);
  });

  it('a cache that cannot be written still sends the event', async () => {
    const kit = setup([{ key: 'a', value: '1', updatedAt: 1 }]);
    vi.spyOn(kit.storage, 'setItem').mockImplementation(() => {
      throw new Error('QuotaExceededError');
    });
    await refreshSyncedSettings(kit.api, 'T', kit.env);
    expect(kit.events).toEqual(['ziruvivuvu-synced-settings']);
  });
});

describe('font level', () => {
  it.each<[string | null, number]>([[null, 1], ['SMALL', 0.9], ['MEDIUM', 1.15], ['LARGE', 1.3], ['HUGE', 1]])(
    'stored level %s sets the webview zoom %s inside the host',
    async (level, zoom) => {
      const bridge = createFakeBridge({ handlers: { 'plugin:webview|set_webview_zoom': () => null } });
      if (level) bridge.storage?.setItem(FONT_LEVEL_KEY, level);
      await applyFontLevel(undefined, bridge);
      expect(bridge.calls).toEqual([{ command: 'plugin:webview|set_webview_zoom', args: { value: zoom } }]);
    },
  );

  it('setFontLevel stores first; a browser sets no zoom; a refused zoom is ignored', async () => {
    const browser = createFakeBridge({ desktop: false });
    await setFontLevel('LARGE', browser);
    expect(browser.storage?.getItem(FONT_LEVEL_KEY)).toBe('LARGE');
    expect(browser.calls).toEqual([]);
    const refusing = createFakeBridge({});
    await expect(setFontLevel('SMALL', refusing)).resolves.toBeUndefined();
    expect(refusing.storage?.getItem(FONT_LEVEL_KEY)).toBe('SMALL');
  });
});
