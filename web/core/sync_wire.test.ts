import { describe, expect, it } from 'vitest';
import { DEFAULT_EFFORT_ACCOUNT } from './effort_account';
import { assertUploadAccepted, uploadBody, validateAuxiliary, validateDownload } from './sync_wire';

describe('uploadBody', () => {
  it('names every collection by its wire key and sends [] where there is nothing', () => {
    expect(uploadBody('ledger', { ledger_records: [{ id: 'r' }] })).toEqual({ books: [], categories: [], records: [{ id: 'r' }], attachments: [] });
  });

  it('reshapes plans, events and effort records', () => {
    const body = uploadBody('goal', { plans: [{ id: 'p', linked_stats_mode: '  ' }, { id: 'q', linked_stats_mode: ' ONLY_NEW ' }] });
    expect(body.plans).toEqual([{ id: 'p', linked_stats_mode: 'INCLUDE_HISTORY' }, { id: 'q', linked_stats_mode: 'ONLY_NEW' }]);
    const event = uploadBody('event', { focus_items: [{ id: 'e', name: 'n', sort_order: 3, status: 'normal', updated_at: 1 }] });
    expect(event.event_items).toEqual([{ id: 'e', name: 'n', status: 'normal', updated_at: 1 }]);
    const focus = uploadBody('focus', { effort_records: [{ id: 'f', delta: 2, _pending: true, _received_at: 5 }] });
    expect(focus.effort_records).toEqual([{ id: 'f', delta: 2 }]);
  });
});

describe('assertUploadAccepted', () => {
  it.each<[string, unknown, boolean, string | null]>([
    ['empty errors', { errors: [] }, true, null],
    ['no errors', {}, true, null],
    ['rewards null is lenient', null, false, null],
    ['null refused when strict', null, true, '上传接口返回格式错误，待上传数据已保留'],
    ['array refused when strict', [], true, '上传接口返回格式错误，待上传数据已保留'],
    ['errors as text', { errors: 'busy' }, true, '服务器未接受全部数据：busy'],
    ['first three errors', { errors: ['a', 'b', { c: 1 }, 'd'] }, true, '服务器未接受全部数据：a；b；{"c":1}'],
  ])('%s', (_name, reply, strict, message) => {
    if (message === null) expect(() => assertUploadAccepted(reply, strict)).not.toThrow();
    else expect(() => assertUploadAccepted(reply, strict)).toThrow(message);
  });
});

describe('validateDownload', () => {
  it('keys rows by collection, converts times and takes the cursor', () => {
    const out = validateDownload('note', { groups: [{ id: 'g', updated_at: 1_700_000_000, created_at: '0' }], last_sync_timestamp: 1_700_000_000_500, sync_time: 's' }, 42);
    expect(out).toEqual({ note_groups: [{ id: 'g', updated_at: 1_700_000_000_000, created_at: 0 }], last_sync_timestamp: 1_700_000_000_500, sync_time: 's' });
  });

  it('marks effort records settled and stamps a checked account', () => {
    const out = validateDownload('focus', { effort_records: [{ id: 'e', _pending: true }], effort_account: { ...DEFAULT_EFFORT_ACCOUNT } }, 42);
    expect(out.effort_records).toEqual([{ id: 'e', _pending: false, _received_at: 42 }]);
    expect(out.effort_account?._received_at).toBe(42);
  });

  it.each<[string, unknown, string]>([
    ['not an object', [], 'task 下载接口返回格式错误'],
    ['no wire key even with a cursor', { last_sync_timestamp: 5 }, 'task 下载响应缺少数据集合'],
    ['row without id', { task_lists: [{ id: '' }] }, 'task 的 task_lists 数据格式错误'],
    ['collection not an array', { task_items: {} }, 'task 的 task_items 数据格式错误'],
    ['bad time', { task_lists: [{ id: 'a', updated_at: 'yesterday' }] }, 'task 的 updated_at 时间格式错误'],
    ['negative time', { task_lists: [{ id: 'a', created_at: -1 }] }, 'task 的 created_at 时间格式错误'],
  ])('refuses %s', (_name, reply, message) => expect(() => validateDownload('task', reply)).toThrow(message));

  it('refuses an invalid effort account', () => {
    expect(() => validateDownload('focus', { focus_sessions: [], effort_account: { balance: -1 } })).toThrow('努力值结算响应不完整，已保留本地记录，请稍后同步');
  });

  it.each<[string, 'settings' | 'quotes', unknown, boolean]>([
    ['settings with keys', 'settings', [{ key: 'k', value: 'v' }], true],
    ['settings without key', 'settings', [{ value: 'v' }], false],
    ['quotes with ids', 'quotes', [{ id: 1 }], true],
    ['not a list', 'quotes', { items: [] }, false],
  ])('auxiliary %s', (_name, kind, list, ok) => {
    if (ok) expect(validateAuxiliary(kind, list)).toBe(list);
    else expect(() => validateAuxiliary(kind, list)).toThrow(`${kind} 下载接口返回格式错误`);
  });
});
