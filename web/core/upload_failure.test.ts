import { describe, expect, it } from 'vitest';
import { createFakeBridge } from './bridge_fake';
import { createHostStoreFake } from './host_store_fake';
import { LocalStore } from './local_store';
import { queueAfterUploadFailure } from './upload_failure';

describe('queueAfterUploadFailure', () => {
  it.each<[string, () => Promise<unknown>, unknown, string | undefined, { savedLocally: boolean; message: string }]>([
    ['queued, cause with message', async () => undefined, new Error('网络断开'), undefined, { savedLocally: true, message: '已保存本地，稍后同步：网络断开' }],
    ['queued, cause without message', async () => undefined, new Error(''), undefined, { savedLocally: true, message: '已保存本地，稍后同步' }],
    ['queued, reorder prefix', async () => undefined, '超时', '排序已保存本地，稍后同步', { savedLocally: true, message: '排序已保存本地，稍后同步：超时' }],
    ['local write failed', async () => Promise.reject(new Error('磁盘已满')), new Error('网络断开'), undefined, { savedLocally: false, message: '更改未能保存到本地：磁盘已满' }],
  ])('%s', async (_name, queue, cause, prefix, expected) => {
    expect(await queueAfterUploadFailure(queue, cause, prefix)).toEqual(expected);
  });

  it('never claims a local save when the store refuses every write', async () => {
    const host = createHostStoreFake();
    host.beforeSave = (userId) => host.write(userId, { ...host.read(userId), revision: host.read(userId).revision + 1 });
    const store = new LocalStore(createFakeBridge({ handlers: host.handlers }));
    const entry = { id: 'e', entity: 'todos', entityId: 't', op: 'upsert' as const, payload: { id: 't' }, createdAt: 0 };
    const report = await queueAfterUploadFailure(() => store.queueMutation('u1', entry), new Error('网络断开'));
    expect(report).toEqual({ savedLocally: false, message: '更改未能保存到本地：本地数据正在被其他窗口修改，请重试' });
    expect(host.read('u1').outbox).toEqual([]);
  });
});
