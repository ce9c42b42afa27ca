import { describe, expect, it } from 'vitest';
import { uuid, parseJson } from './model_ids';
import { appColorToCss, parseAppColor, propertyOptions, resolvePropertyOptionLabel } from './model_properties';
import {
  eventsForList, isActiveEvent, isActiveFocusSession, isRecordVisibleEvent, isTopLevelTodo, listSort, todosForList,
} from './model_status';
import { userStorageId } from './account';

describe('ids and JSON', () => {
  it('builds version-4 UUIDs from a pseudo-random source', () => {
    let seed = 0;
    const id = uuid(() => ((seed = (seed * 9301 + 49297) % 233280) / 233280));
    expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(parseJson('', 1)).toBe(1);
    expect(parseJson('{', 2)).toBe(2);
  });

  it.each<[Record<string, unknown>, string]>([
    [{ id: ' 42 ', email: 'x@y' }, '42'],
    [{ id: 0, uid: 'u' }, '0'],
    [{ id: '', user_id: 7 }, '7'],
    [{ id: null, user_id: '  ', userId: 'camel', userid: 'lower' }, 'camel'],
    [{ userid: ' lower ', uid: 'u', email: 'e@x.cn' }, 'lower'],
    [{ uid: ' abc ' }, 'uid:abc'],
    [{ uid: ' ', email: ' A@B.cn ' }, 'email:a@b.cn'],
    [{ email: '   ' }, ''],
    [{ email: 42 }, ''],
    [{}, ''],
  ])('userStorageId(%j) = %s', (user, id) => expect(userStorageId(user)).toBe(id));
});

describe('status and ordering', () => {
  it.each<[Record<string, unknown> | null, boolean, boolean]>([
    [{ id: 'e' }, true, true], // no status: a live event
    [{ id: 'e', status: 'NORMAL' }, true, true],
    [{ id: 'e', status: 'archived' }, false, true],
    [{ id: 'e', status: 'deleted' }, false, false],
    [null, false, false],
  ])('event %j: active %s, records visible %s', (event, active, visible) => {
    expect(isActiveEvent(event)).toBe(active);
    expect(isRecordVisibleEvent(event)).toBe(visible);
  });

  it('sorts by sort order, ties by Chinese name', () => {
    const rows = [{ name: '乙', sort_order: 1 }, { name: '甲', sortOrder: 1 }, { name: 'z' }];
    expect(listSort(rows).map((r) => r.name)).toEqual(['z', '甲', '乙']);
  });

  it.each<[Record<string, unknown>, boolean]>([
    [{ duration: 60 }, true], [{ duration: 59 }, false], [{ duration: '600' }, false], [{ status: 'DELETED', duration: 600 }, false], [{ status: 'active', duration: 600 }, true],
  ])('isActiveFocusSession(%j) = %s', (s, ok) => expect(isActiveFocusSession(s)).toBe(ok));

  it('keeps only top-level todos of the list', () => {
    const todos = [
      { id: 'a', task_list_id: 'L', sort_order: 2 },
      { id: 'b', task_list_id: 'L', sort_order: 1 },
      { id: 'sub', task_list_id: 'L', parent_id: 'a' },
      { id: 'series', task_list_id: 'L', execution_model_version: 2, is_completed: true },
      { id: 'gone', task_list_id: 'L', status: 'deleted' },
    ];
    expect(todosForList({ id: 'L' }, todos).map((t) => t.id)).toEqual(['b', 'a']);
    expect(isTopLevelTodo(todos[3])).toBe(false);
    expect(todosForList(null, todos)).toEqual([]);
  });

  it('orders a list’s live events by their visible slots', () => {
    const items = [
      { type: 'EVENT_ITEM', task_list_id: 'L', entity_id: 'e1', sort_order: 5 },
      { type: 'EVENT_ITEM', task_list_id: 'L', entity_id: 'e2', sort_order: 1 },
      { type: 'EVENT_ITEM', task_list_id: 'L', entity_id: 'e3', is_visible: false },
    ];
    const events = [
      { id: 'e1', task_list_id: 'L', name: 'a' },
      { id: 'e2', task_list_id: 'L', name: 'b' },
      { id: 'e3', task_list_id: 'L', name: 'hidden' },
      { id: 'e4', task_list_id: 'L', name: 'no slot' },
    ];
    expect(eventsForList({ id: 'L' }, items, events).map((e) => e.id)).toEqual(['e2', 'e1']);
  });
});

describe('colours and options', () => {
  it.each<[unknown, string | null]>([
    [0xff336699, '#336699'],
    ['#80112233', '#112233'],
    ['0x445566', '#445566'],
    ['#abc', '#abc'],
    ['abc', null],
    ['-16777216', '#000000'],
    ['red', null],
  ])('appColorToCss(%j) = %s', (value, css) => expect(appColorToCss(value)).toBe(css));

  it('parses short hex by doubling digits', () => {
    expect(parseAppColor('#1f0')).toEqual({ a: 255, r: 0x11, g: 0xff, b: 0 });
  });

  it('builds options and resolves stored values', () => {
    const options = propertyOptions({ id: 'p', options: ['红', '其它'], optionsData: '[]' });
    expect(options).toEqual([{ id: 'p_0', name: '红' }, { id: 'p_1', name: '其它' }]);
    expect(resolvePropertyOptionLabel(options, ' p_0 ')).toBe('红');
    expect(resolvePropertyOptionLabel(options, '123e4567-e89b-42d3-a456-426614174000')).toBe('其它');
    expect(resolvePropertyOptionLabel([], 'abcdef12-3456-7890-abcd')).toBe('其他');
    expect(resolvePropertyOptionLabel(options, '自由文本')).toBe('自由文本');
  });
});
