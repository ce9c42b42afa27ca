// A whole sync job with every diagnostic on: nothing secret or identifying reaches the log.
import { afterEach, describe, expect, it } from 'vitest';
import { KavroApi } from './api_client';
import { createFakeBridge } from './bridge_fake';
import { createHostStoreFake } from './host_store_fake';
import { LocalStore } from './local_store';
import { setPageLogger } from './log';
import { LogBuffer } from './log_buffer';
import { diagnosticId } from './redaction';
import { SyncCoordinator } from './sync_coordinator';

afterEach(() => setPageLogger(null));

describe('sync diagnostics', () => {
  it('never log tokens, e-mail addresses, note contents or raw record ids', async () => {
    const token = 'eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl';
    const userId = 'email:someone@example.com';
    const noteId = '0f8fad5b-d9cb-469f-a165-70867728950e';
    const listId = '7c9e6679-7425-40de-944b-e07fc1f90ae7';
    const host = createHostStoreFake();
    const bridge = createFakeBridge({
      handlers: {
        ...host.handlers,
        api_request: ({ input }) => {
          if (input.path.startsWith('api/task/sync-download')) {
            return { success: true, data: { task_lists: [{ id: listId, name: '私人清单', status: 'deleted', updated_at: 1 }], task_items: [] } };
          }
          if (input.path.startsWith('api/note/sync-upload')) throw { message: `拒绝 ${noteId} password=pw1 Bearer ${token}`, status: 500 };
          return { success: true, data: input.path.includes('download') ? { tags: [], event_items: [], todos: [], focus_sessions: [], goals: [], water_goals: [], weight_goals: [], sleep_goals: [], countdowns: [], reward_items: [], books: [], groups: [], settings: [], items: [] } : input.path.startsWith('api/push') ? { items: [] } : [] };
        },
      },
    });
    const buffer = new LogBuffer(bridge, { now: () => 0, setTimeout: () => 0, clearTimeout: () => undefined }, () => undefined, true);
    setPageLogger(buffer);
    const store = new LocalStore(bridge);
    const coordinator = new SyncCoordinator(store, null);
    const api = new KavroApi('http://127.0.0.1:9/', bridge);
    await coordinator.stage(userId, {
      notes: [{ id: noteId, content: '今天的心事', title: '日记', updated_at: 2 }],
      task_lists: [{ id: listId, name: '私人清单', status: 'active', updated_at: 5 }],
    });
    await coordinator.run(() => coordinator.flush(api, token, userId, () => true)).catch(() => undefined);
    await coordinator.run(() => coordinator.download(api, token, userId, false, () => true));
    const text = buffer.queue.map((e) => `${e.tag} ${e.message}`).join('\n');
    expect(text).toContain('同步合并差异'); // the diagnostics did run
    expect(text).toContain(diagnosticId(listId));
    for (const secret of [token, 'someone@example.com', noteId, listId, '今天的心事', '私人清单', 'pw1']) {
      expect(text).not.toContain(secret);
    }
  });

  it('a run logs its summary at INFO and its steps at DEBUG, which the log keeps only when asked', async () => {
    const bridge = createFakeBridge({
      handlers: {
        ...createHostStoreFake().handlers,
        api_request: ({ input }) => ({
          success: true,
          data: input.path.includes('upload') ? {} : input.path.includes('download') ? DOWNLOADED : input.path.startsWith('api/push') ? { items: [] } : [],
        }),
      },
    });
    const DOWNLOADED = { tags: [], event_items: [], todos: [], focus_sessions: [], goals: [], water_goals: [], weight_goals: [], sleep_goals: [], countdowns: [], reward_items: [], books: [], groups: [], settings: [], items: [] };
    const counts: Record<string, number>[] = [];
    for (const keepDebug of [false, true]) {
      const buffer = new LogBuffer(bridge, { now: () => 0, setTimeout: () => 0, clearTimeout: () => undefined }, () => undefined, keepDebug);
      setPageLogger(buffer);
      const coordinator = new SyncCoordinator(new LocalStore(bridge), null);
      const api = new KavroApi('http://127.0.0.1:9/', bridge);
      await coordinator.stage('u1', { todos: [{ id: 't', updated_at: 1 }] });
      await coordinator.flush(api, 'T', 'u1', () => true);
      await coordinator.download(api, 'T', 'u1', false, () => true);
      const count: Record<string, number> = {};
      for (const e of buffer.queue) count[`${e.level} ${e.tag}`] = (count[`${e.level} ${e.tag}`] ?? 0) + 1;
      counts.push(count);
    }
    const [summary, everything] = counts;
    expect(summary['DEBUG 诊断阶段']).toBeUndefined();
    expect(summary['INFO 诊断阶段']).toBeUndefined();
    expect(summary['INFO 同步上传']).toBe(1);
    expect(summary['INFO 同步下载结束']).toBe(1);
    expect(everything['DEBUG 诊断阶段']).toBeGreaterThan(20);
  });
});
