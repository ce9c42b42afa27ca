import { describe, expect, it } from 'vitest';
import { createEmptySyncData, type SyncData, type SyncRow } from '../core/sync_data';
import {
  countdownDays, countdownHint, createPatch, cycles, dayPhase, dayState, deleteCardPatch, emptyRecord, options, type PeriodRecord,
  type PeriodSettings, reminderText, ringCenter, saveRecordPatch, saveSettingsPatch, shift, SYMPTOM_GROUPS, toRecord, toSettings,
  validateSettings, visibility,
} from './period_model';
import { systemTimeZone } from './sleep_time';

const settings = (extra: Partial<PeriodSettings> = {}): PeriodSettings => ({
  id: 'C', taskListId: 'L', name: '生理期记录', cycleDays: 0, periodDays: 0, intelligent: false, appearance: 0, reminderMinutes: [],
  timezoneId: 'Asia/Shanghai', createdAt: 0, updatedAt: 0, ...extra,
});
const start = (date: string, extra: Partial<PeriodRecord> = {}): PeriodRecord => ({ ...emptyRecord('C', date), isStart: true, ...extra });
const end = (date: string): PeriodRecord => ({ ...emptyRecord('C', date), isEnd: true });
const NOW = new Date(2025, 2, 10, 12).getTime();
const data = (parts: Partial<SyncData>): SyncData => ({ ...createEmptySyncData(), ...parts });

describe('cycles', () => {
  it('an end belongs to the latest start before it; a start keeps its latest end', () => {
    const list = cycles(settings({ periodDays: 4 }), [start('2025-01-01'), end('2025-01-05'), end('2025-01-06'), end('2024-12-30'), start('2025-01-29')], '2025-02-10');
    expect(list).toEqual([
      { start: '2025-01-01', nextStart: '2025-01-29', observedEnd: '2025-01-06', end: '2025-01-06', periodLength: 6, cycleLength: 28, complete: true },
      { start: '2025-01-29', nextStart: null, observedEnd: null, end: '2025-02-01', periodLength: 4, cycleLength: 28, complete: false },
    ]);
  });

  it('the incomplete cycle grows to the viewed day with intelligent means', () => {
    const s = settings({ intelligent: true, cycleDays: 35 });
    const list = cycles(s, [start('2025-01-01'), start('2025-01-29')], '2025-03-10');
    expect(list[1].cycleLength).toBe(41);
    expect(cycles(s, [start('2025-01-01'), start('2025-01-29')], '2025-02-05')[1].cycleLength).toBe(28);
    expect(cycles(settings({ cycleDays: 35 }), [start('2025-01-01'), start('2025-01-29')], '2025-02-05')[1].cycleLength).toBe(35);
  });
});

describe('day state', () => {
  it('no records: no start, the card\'s defaults', () => {
    expect(dayState(settings(), [], '2025-03-10', '2025-03-10')).toEqual({ start: null, index: 0, periodLength: 5, cycleLength: 28, predicted: false });
  });

  it('an open period grows with today up to 15 days while predicting', () => {
    const records = [start('2025-03-03')];
    const s = settings({ periodDays: 5 });
    expect(dayState(s, records, '2025-03-05', '2025-03-10')).toMatchObject({ start: '2025-03-03', index: 2, periodLength: 8, predicted: false });
    expect(dayState(s, records, '2025-03-05', '2025-03-10', false).periodLength).toBe(5);
    expect(dayState(s, records, '2025-03-05', '2025-04-30').periodLength).toBe(15);
  });

  it('predicts later cycles up to five cycle lengths after the expected start', () => {
    const records = [start('2025-01-01'), end('2025-01-04')];
    const s = settings({ cycleDays: 30, periodDays: 6 });
    expect(dayState(s, records, '2025-01-30', '2025-01-10')).toMatchObject({ start: '2025-01-01', index: 29, cycleLength: 30, periodLength: 4, predicted: false });
    expect(dayState(s, records, '2025-01-31', '2025-01-10')).toEqual({ start: '2025-01-31', index: 0, periodLength: 6, cycleLength: 30, predicted: true });
    expect(dayState(s, records, '2025-03-05', '2025-01-10')).toMatchObject({ start: '2025-03-02', index: 3, predicted: true });
    const lastPredicted = shift('2025-01-31', 5 * 30 - 1);
    expect(dayState(s, records, lastPredicted, '2025-01-10')).toMatchObject({ start: shift('2025-01-31', 120), index: 29 });
    expect(dayState(s, records, shift(lastPredicted, 1), '2025-01-10').start).toBeNull();
  });

  it('intelligent means learn cycle and period lengths from complete cycles', () => {
    const records = [start('2025-01-01'), end('2025-01-04'), start('2025-01-31'), end('2025-02-05'), start('2025-03-01')];
    expect(dayState(settings({ intelligent: true }), records, '2025-03-31', '2025-03-05')).toEqual({
      start: '2025-03-31', index: 0, periodLength: 5, cycleLength: 30, predicted: true,
    });
    expect(dayState(settings(), records, '2025-03-31', '2025-03-05')).toEqual({
      start: '2025-03-29', index: 2, periodLength: 5, cycleLength: 28, predicted: true,
    });
  });

  it('a late period: the card counts past the cycle, the calendar stretches the cycle to today', () => {
    const records = [start('2025-01-01'), end('2025-01-05')];
    const s = settings({ cycleDays: 28 });
    const card = dayState(s, records, '2025-02-03', '2025-02-03', false);
    expect([card.index, card.cycleLength, countdownHint(card), countdownDays(card)]).toEqual([33, 28, '生理期晚了', 5]);
    expect(dayState(s, records, '2025-02-02', '2025-02-03')).toMatchObject({ start: '2025-01-01', index: 32, cycleLength: 33, predicted: false });
    expect(dayState(s, records, '2025-02-03', '2025-02-03')).toMatchObject({ start: '2025-02-03', index: 0, cycleLength: 28, predicted: true });
  });

  it.each([
    [28, 14, [9, 18]],
    [35, 21, [16, 25]],
  ])('phases of a %i-day cycle: ovulation %i, fertile %j', (length, ovulation, [from, to]) => {
    const phases = Array.from({ length }, (_, index) => dayPhase({ start: 'x', index, periodLength: 5, cycleLength: length, predicted: false }));
    expect(phases.indexOf('ovulation')).toBe(ovulation);
    const fertile = phases.map((p, i) => (p === 'fertile' || p === 'ovulation' ? i : -1)).filter((i) => i >= 0);
    expect([fertile[0], fertile.at(-1), fertile.length]).toEqual([from, to, 10]);
    expect(phases.slice(0, 5)).toEqual(Array(5).fill('period'));
    expect(dayPhase({ start: 'x', index: 0, periodLength: 5, cycleLength: length, predicted: true })).toBe('predicted');
  });
});

describe('card texts and the day editor', () => {
  const st = (index: number, extra = {}) => ({ start: 's', index, periodLength: 5, cycleLength: 28, predicted: false, ...extra });
  it.each([
    [st(2), { label: '月经', prefix: '第', number: 3 }],
    [st(10), { label: '距离排卵日', prefix: '还有', number: 4 }],
    [st(14), { label: '预测排卵日', prefix: '', number: null }],
    [st(20), { label: '目前周期的', prefix: '第', number: 21 }],
  ])('ringCenter at index %#', (state, center) => {
    expect(ringCenter(state)).toEqual(center);
  });

  it.each([
    ['no start', { start: null, index: 0, periodLength: 5, cycleLength: 28, predicted: false }, { showStart: true, showEnd: false, startSelected: false }],
    ['the start day', st(0), { showStart: true, showEnd: true, startSelected: true }],
    ['a predicted start day', st(0, { predicted: true }), { showStart: true, showEnd: false, startSelected: false }],
    ['inside the period', st(3), { showStart: false, showEnd: true, startSelected: true }],
    ['five days after the period', st(9), { showStart: false, showEnd: true, startSelected: false }],
    ['six days after the period', st(10), { showStart: true, showEnd: false, startSelected: false }],
    ['a short cycle hides the late end', st(6, { cycleLength: 10 }), { showStart: true, showEnd: false, startSelected: false }],
  ])('visibility: %s', (_n, state, shown) => {
    expect(visibility(state)).toEqual(shown);
  });

  it.each([
    [-2340, '预测经期前2天 09:00'],
    [540, '预测经期当天 09:00'],
    [-1440, '预测经期前1天 00:00'],
    [-1, '预测经期前1天 23:59'],
    [-28800, '预测经期前20天 00:00'],
  ])('reminderText(%i)', (m, text) => {
    expect(reminderText(m)).toBe(text);
  });
});

describe('settings validation', () => {
  const ok = { name: '生理期', cycleDays: 28, periodDays: 5, appearance: 0, reminderMinutes: [] as number[] };
  it.each([
    ['valid', {}, null],
    ['a blank name', { name: '  ' }, '卡片名称最多10个字'],
    ['11 characters', { name: '一二三四五六七八九十一' }, '卡片名称最多10个字'],
    ['10 emoji are 10 characters', { name: '🌸🌸🌸🌸🌸🌸🌸🌸🌸🌸' }, null],
    ['cycle 19', { cycleDays: 19 }, '周期长度应为20至40天'],
    ['cycle 0 means not set', { cycleDays: 0 }, null],
    ['period 11', { periodDays: 11 }, '经期天数应为1至10天'],
    ['four reminders', { reminderMinutes: [1, 2, 3, 4] }, '提醒数量已达上限，最多选择3个提醒'],
    ['a fractional cycle', { cycleDays: 28.5 }, '卡片设置无效'],
    ['appearance 2', { appearance: 2 }, '卡片设置无效'],
    ['a reminder of -28801', { reminderMinutes: [-28801] }, '提醒时间无效'],
    ['duplicate reminders', { reminderMinutes: [540, 540] }, '提醒时间无效'],
    ['the name rule first', { name: '', cycleDays: 50, reminderMinutes: [1, 2, 3, 4] }, '卡片名称最多10个字'],
  ])('%s', (_n, change, message) => {
    expect(validateSettings({ ...ok, ...change })).toBe(message);
  });
});

describe('option tables', () => {
  it('lists every group with its pictures', () => {
    expect(options('mood').map((o) => o.name)).toEqual(['超开心', '开心', '平静', '难过', '愤怒']);
    expect(options('love')[3]).toEqual({ id: 3, name: '体外排精', image: '/period/period_love_3.png' });
    expect(options('head')[0].image).toBe('/period/period_1.png');
    expect(options('body').at(-1)).toEqual({ id: 7, name: '全身酸痛', image: '/period/period_18.png' });
    expect(options('other').at(-1)?.image).toBe('/period/period_22.png');
    expect(SYMPTOM_GROUPS.map((g) => g.label)).toEqual(['头部', '肠胃', '身体', '其他']);
  });
});

describe('patches', () => {
  const cardRow = (extra = {}): SyncRow => ({ id: 'C', parent_id: 'L', record_date: null, data: { name: '记录', cycleDays: 28 }, status: 'active', created_at: 1, updated_at: NOW + 50, ...extra });
  const dayRow = (date: string, d: Record<string, unknown>, extra = {}): SyncRow => ({ id: `C:${date}`, parent_id: 'C', record_date: date, data: d, status: 'active', created_at: NOW - 7, updated_at: NOW + 10, ...extra });

  it('createPatch: the card, its slot and the last start; a future start is refused', () => {
    const patch = createPatch(data({}), 'L', { name: ' ', cycleDays: 30, periodDays: 6, lastStart: '2025-03-01' }, NOW, () => 'C');
    expect(patch.period_settings).toEqual([{
      id: 'C', parent_id: 'L', record_date: null, status: 'active', created_at: NOW, updated_at: NOW,
      data: { timezoneId: systemTimeZone(), name: '生理期记录', cycleDays: 30, periodDays: 6, intelligent: false, appearance: 0, reminderMinutes: [] },
    }]);
    expect(patch.task_items).toMatchObject([{ id: 'period_record-C', type: 'PERIOD_RECORD', task_list_id: 'L' }]);
    expect(patch.period_records).toMatchObject([{ id: 'C:2025-03-01', record_date: '2025-03-01', status: 'active', data: { isStart: true, isEnd: false, journal: '' } }]);
    expect(() => createPatch(data({}), 'L', { name: 'x', cycleDays: 30, periodDays: 6, lastStart: '2025-03-11' }, NOW)).toThrow('未来日期不能记录哦！');
    expect(() => createPatch(data({}), 'L', { name: 'x', cycleDays: 45, periodDays: 6 }, NOW)).toThrow('周期长度应为20至40天');
  });

  it('saveSettingsPatch needs an active card and stamps forward', () => {
    const s = { ...toSettings(cardRow()), taskListId: 'M', reminderMinutes: [540] };
    const patch = saveSettingsPatch(data({ period_settings: [cardRow()] }), s, NOW);
    expect(patch.period_settings?.[0]).toMatchObject({ parent_id: 'M', updated_at: NOW + 51, data: { reminderMinutes: [540] } });
    expect(patch.task_items).toMatchObject([{ task_list_id: 'M' }]);
    expect(() => saveSettingsPatch(data({ period_settings: [cardRow({ status: 'permanently_deleted' })] }), s, NOW)).toThrow('卡片已删除');
  });

  it('saveRecordPatch: future days, journal length in characters, sorted symptoms, emptied days', () => {
    const s = settings();
    expect(() => saveRecordPatch(data({}), s, { ...emptyRecord('C', '2025-03-11'), mood: 1 }, NOW)).toThrow('未来日期不能记录哦！');
    expect(() => saveRecordPatch(data({}), s, { ...emptyRecord('C', '2025-03-01'), journal: '字'.repeat(201) }, NOW)).toThrow('日志最多输入200个字');
    expect(saveRecordPatch(data({}), s, { ...emptyRecord('C', '2025-03-01'), journal: '🌧'.repeat(200) }, NOW).period_records).toHaveLength(1);
    const saved = saveRecordPatch(data({}), s, { ...emptyRecord('C', '2025-03-01'), head: [4, 0, 2], other: [3, 1] }, NOW);
    expect(saved.period_records?.[0]).toMatchObject({ id: 'C:2025-03-01', status: 'active', created_at: NOW, data: { head: [0, 2, 4], other: [1, 3] } });
    expect(saveRecordPatch(data({}), s, emptyRecord('C', '2025-03-01'), NOW)).toEqual({});
    const stored = data({ period_records: [dayRow('2025-03-01', { mood: 2 })] });
    expect(saveRecordPatch(stored, s, emptyRecord('C', '2025-03-01'), NOW).period_records?.[0]).toMatchObject({ status: 'deleted', created_at: NOW - 7, updated_at: NOW + 11 });
    expect(toRecord(dayRow('2025-03-01', { mood: 2, head: [1, 'x'] }))).toMatchObject({ mood: 2, head: [1], cramps: -1, journal: '' });
  });

  it.each([
    ['D - 9 is refused', '2025-02-20', true],
    ['D - 10 is accepted', '2025-02-19', false],
  ])('a new start before the only start on D = 2025-03-01: %s', (_n, date, refused) => {
    const d = data({ period_records: [dayRow('2025-03-01', { isStart: true })] });
    const save = () => saveRecordPatch(d, settings(), start(date), NOW);
    if (refused) expect(save).toThrow('当前日期无法保存，请检查已有经期记录');
    else expect(save().period_records?.[0]).toMatchObject({ status: 'active', data: { isStart: true } });
  });

  it('deleteCardPatch stamps past the card and its slots, records past their own times', () => {
    const d = data({
      period_settings: [cardRow()],
      period_records: [dayRow('2025-03-01', {}, { updated_at: NOW + 500 }), dayRow('2025-03-02', {}), dayRow('2025-03-03', {}, { status: 'permanently_deleted' })],
      task_items: [{ id: 'period_record-C', type: 'PERIOD_RECORD', entity_id: 'C', status: 'active', updated_at: NOW + 90 }],
    });
    const patch = deleteCardPatch(d, 'C', NOW);
    expect(patch.period_settings?.map((r) => [r.status, r.updated_at])).toEqual([['permanently_deleted', NOW + 91]]);
    expect(patch.task_items?.map((r) => r.updated_at)).toEqual([NOW + 91]);
    expect(patch.period_records?.map((r) => [r.id, r.updated_at])).toEqual([['C:2025-03-01', NOW + 501], ['C:2025-03-02', NOW + 91]]);
    expect(deleteCardPatch(d, 'nope', NOW)).toEqual({});
  });
});
