import { createHash } from 'node:crypto';
import { describe, expect, test } from 'vitest';
import { md5 } from './md5';
import { todoDateTimestamp } from './todo_days';
import {
  formatTodoReminderLabel, linkedEventRecordMode, normalizeTodoQuadrant, parseTodoReminders, rememberedTodoRepeatPolicy,
  serializeTodoReminders, tagColorCss, todoExecutionStableId, todoRepeatType, todoSkipsLegalHolidays, todoTagChips,
  withRememberedTodoRepeatPolicy, withTodoSchedulePreferences,
} from './todo_model';

const hex = (b: Uint8Array) => Buffer.from(b).toString('hex');

describe('execution stable ids', () => {
  test.each([
    ['', 'd41d8cd98f00b204e9800998ecf8427e'],
    ['abc', '900150983cd24fb0d6963f7d28e17f72'],
    ['message digest', 'f96b697d7cb7938d525a2f31aaf161d0'],
    ['12345678901234567890123456789012345678901234567890123456789012345678901234567890', '57edf4a22be3c955ac49da2e2107b67a'],
  ])('md5(%j)', (text, digest) => {
    expect(hex(md5(new TextEncoder().encode(text)))).toBe(digest);
  });

  test('md5 matches an independent implementation around the block boundaries', () => {
    for (const n of [55, 56, 63, 64, 65, 119, 120, 1000]) {
      const bytes = new TextEncoder().encode('日'.repeat(n).slice(0, n));
      expect(hex(md5(bytes))).toBe(createHash('md5').update(bytes).digest('hex'));
    }
  });

  test.each([
    ['todo-1', 1740758400000, '6837580c-bed1-3b5c-808c-1e54b8eb7c15'],
    ['todo-1', 1740805200000, 'e71818a2-d779-3919-86e2-93db02a5d07e'],
    ['日程-1', 0, '2c41f802-7e7b-3acb-bd30-a9b284e9f3e7'],
  ])('id of %s at %i', (id, ms, expected) => {
    expect(todoExecutionStableId(id, ms)).toBe(expected);
  });

  test('a day in any stored form gives the id of its local midnight', () => {
    const ms = todoDateTimestamp('2025-03-01') as number;
    const id = todoExecutionStableId('todo-1', ms);
    expect(todoExecutionStableId('todo-1', '2025-03-01')).toBe(id);
    expect(todoExecutionStableId('todo-1', '20250301')).toBe(id);
    const zone = Intl.DateTimeFormat().resolvedOptions().timeZone;
    const expected = { 'Asia/Shanghai': '6837580c-bed1-3b5c-808c-1e54b8eb7c15', 'America/New_York': 'e71818a2-d779-3919-86e2-93db02a5d07e' };
    expect(id).toBe(expected[zone as keyof typeof expected]);
  });
});

describe('readers of stored values', () => {
  test.each([
    ['URGENT_IMPORTANT', 'URGENT_IMPORTANT'],
    [' 2 ', 'NOT_URGENT_IMPORTANT'],
    ['3', 'URGENT_NOT_IMPORTANT'],
    ['urgent_important', 'NOT_URGENT_NOT_IMPORTANT'],
    [null, 'NOT_URGENT_NOT_IMPORTANT'],
  ])('quadrant %j reads as %s', (value, expected) => {
    expect(normalizeTodoQuadrant(value)).toBe(expected);
  });

  test('repeat kinds read in any case; unknown kinds are NONE', () => {
    expect(todoRepeatType({ repeat_type: 'weekly' })).toBe('WEEKLY');
    expect(todoRepeatType({ repeat_type: 'FORTNIGHTLY' })).toBe('NONE');
  });

  test('reminders travel as codes and edit as minutes', () => {
    expect(parseTodoReminders(' ON_TIME, ONE_DAY,,custom ')).toEqual(['0', '1440', 'custom']);
    expect(serializeTodoReminders(['0', '1440', 'custom', '7'])).toBe('ON_TIME,ONE_DAY');
    expect(formatTodoReminderLabel('120')).toBe('提前2小时');
    expect(formatTodoReminderLabel('7')).toBe('7');
  });

  test('extra_info: unreadable JSON means no preferences', () => {
    const broken = { id: 't', extra_info: '{oops' };
    expect(todoSkipsLegalHolidays(broken)).toBe(false);
    expect(rememberedTodoRepeatPolicy(broken)).toBeNull();
    expect(linkedEventRecordMode(broken)).toBe('FORM');
    expect(JSON.parse(withTodoSchedulePreferences('{oops', { skipLegalHolidays: true }))).toEqual({
      todoSchedulePreferences: { skipLegalHolidays: true, repeatSemanticsVersion: 2 },
    });
  });

  test('a remembered policy is written only when asked, keeping other keys', () => {
    const todo = { id: 't', extra_info: JSON.stringify({ focusPreference: { m: 25 }, todoRepeatExecutionPreferences: { x: 1 } }) };
    expect(withRememberedTodoRepeatPolicy(todo, { policy: 'today', remember: false })).toBe(todo);
    const written = withRememberedTodoRepeatPolicy(todo, { policy: 'today', remember: true });
    expect(rememberedTodoRepeatPolicy(written)).toBe('today');
    expect(JSON.parse(written.extra_info as string)).toEqual({
      focusPreference: { m: 25 }, todoRepeatExecutionPreferences: { x: 1, nextDatePolicy: 'today' },
    });
    expect(rememberedTodoRepeatPolicy({ id: 't', extra_info: '{"todoRepeatExecutionPreferences":{"nextDatePolicy":"later"}}' })).toBeNull();
  });

  test('tags: live ones in tag order with their ARGB colour', () => {
    const tags = [
      { id: 'b', name: '工作', color: 0x80ff0000, sort_order: 2 },
      { id: 'a', name: '家', color: 0, sort_order: 1 },
      { id: 'c', name: '旧', status: 'deleted', sort_order: 0 },
    ];
    expect(todoTagChips({ tag_ids: ' b ,c,a' }, tags)).toEqual([
      { id: 'a', text: '#家', color: 'rgba(51, 118, 243, 1.000)' },
      { id: 'b', text: '#工作', color: 'rgba(255, 0, 0, 0.502)' },
    ]);
    expect(tagColorCss(null)).toBe('rgba(51, 118, 243, 1.000)');
  });
});
