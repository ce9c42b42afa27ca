import { describe, expect, it } from 'vitest';
import {
  amountOnDay, bmi, bmiLabel, buildWaterMonth, computeWeightStats, countOnDay, dayLabel, sparklinePoints, todayAmount, waterAmountError,
  waterProgressLine, waterRemainText, weeklyAmounts, weightAmountError, weightCaption, weightChange, weightGaugeFraction, weightGaugeLine,
  weightTrend, roundWeight, type WaterRecord, type WeightGoal, type WeightRecord,
} from './water_weight';
import { cupFrame } from './WaterCupLottie';

// Wednesday 2025-09-03, 15:00 local.
const NOW = new Date(2025, 8, 3, 15, 0).getTime();
const at = (day: number, hour = 9) => new Date(2025, 8, day, hour).getTime();
const water = (day: number, amount: unknown, hour = 9): WaterRecord =>
  ({ id: `w${day}-${hour}-${String(amount)}`, water_goal_id: 'g', amount, record_time: at(day, hour), status: 'active', created_at: 0, updated_at: 0 }) as WaterRecord;
const weight = (day: number, kg: number, hour = 8): WeightRecord => ({
  id: `k${day}-${hour}`, weight_goal_id: 'g', weight: kg, record_time: at(day, hour), photo_file_name: null, status: 'active', created_at: 0, updated_at: 0,
});
const goal = (extra: Partial<WeightGoal> = {}): WeightGoal => ({
  id: 'g', task_list_id: 'L', target_weight: 65, has_target_weight: false, height: 170, gender: 'MALE', need_show_bmi: true, card_title: '体重',
  status: 'active', created_at: 0, updated_at: 0, ...extra,
});

describe('water sums', () => {
  // Sunday before the week, Monday to today, a bad synced amount and one of tomorrow.
  const records = [water(0, 100), water(1, 250), water(1, 300, 20), water(2, 500), water(3, 200), water(3, 150, 11), water(3, 'x'), water(3, -50), water(4, 999)];

  it('today, days back and the week Monday to Sunday skip unreadable and negative amounts', () => {
    expect(todayAmount(records, NOW)).toBe(350);
    expect([amountOnDay(records, 0, NOW), amountOnDay(records, 1, NOW), amountOnDay(records, 2, NOW)]).toEqual([350, 500, 550]);
    expect([countOnDay(records, 0, NOW), countOnDay(records, 2, NOW)]).toEqual([2, 2]);
    expect(weeklyAmounts(records, NOW)).toEqual([550, 500, 350, 999, 0, 0, 0]);
  });

  it.each([
    [2000, 1800, '今日目标已达成 🎉', '今日目标已达成，多喝了 200 ml'],
    [1800, 1800, '今日目标已达成 🎉', '今日目标已达成'],
    [500, 1800, '还差 1300ml', '还需喝 1300 ml'],
  ])('%i ml of %i: the card and pane lines', (today, daily, card, pane) => {
    expect([waterRemainText(today, daily), waterProgressLine(today, daily)]).toEqual([card, pane]);
  });

  it.each([
    [2026, 6, '2026-06-01', '2026-07-12'], // the 1st is a Monday
    [2026, 3, '2026-02-23', '2026-04-05'], // the 1st is a Sunday
    [2025, 9, '2025-09-01', '2025-10-12'],
  ])('the %i-%i month starts on the Monday on or before the 1st and has 42 days', (y, m, first, last) => {
    const days = buildWaterMonth(y, m).map((d) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`);
    expect([days.length, days[0], days[41], new Date(buildWaterMonth(y, m)[0]).getDay()]).toEqual([42, first, last, 1]);
  });

  it('day labels', () => {
    expect([dayLabel(at(3), NOW), dayLabel(at(2), NOW), dayLabel(at(1), NOW), dayLabel(new Date(2025, 0, 9), NOW)]).toEqual(['今天', '昨天', '9月1日', '1月9日']);
  });

  it.each([
    [300, null], [5000, null], [0, '请输入大于 0 的水量'], [5001, '单次水量不能超过 5000 ml'], [Number.NaN, '请输入大于 0 的水量'],
  ])('a water amount of %s ml', (ml, message) => expect(waterAmountError(ml)).toBe(message));
});

describe('weight figures', () => {
  it.each([
    [18.49, '偏瘦'], [18.5, '正常'], [23.99, '正常'], [24, '偏胖'], [27.99, '偏胖'], [28, '肥胖'],
  ])('BMI %f reads %s', (value, label) => expect(bmiLabel(value)).toBe(label));

  it('70 kg at 170 cm is 24.2 and 偏胖; a missing or zero part gives none', () => {
    expect(bmi(70, 170)?.toFixed(1)).toBe('24.2');
    expect(bmiLabel(bmi(70, 170)!)).toBe('偏胖');
    expect([bmi(70, 0), bmi(null, 170), bmi('abc', 170)]).toEqual([null, null, null]);
  });

  it('statistics: one record, two days 1 kg apart, and several records a day', () => {
    expect(computeWeightStats([])).toBeNull();
    expect(computeWeightStats([weight(1, 70)])).toEqual({ count: 1, change: 0, dailyChange: 0, average: 70, max: 70, min: 70 });
    expect(computeWeightStats([weight(2, 69), weight(1, 70)])).toMatchObject({ change: -1, dailyChange: -1 });
    // Three records on two days: the change runs over the distinct days.
    const s = computeWeightStats([weight(1, 70), weight(3, 68, 7), weight(3, 67, 21)])!;
    expect([s.count, s.change, s.dailyChange, s.max, s.min, s.average.toFixed(2)]).toEqual([3, -3, -3, 70, 67, '68.33']);
  });

  it('the change since the record before, in time order whatever the stored order', () => {
    expect(weightChange([weight(1, 70)])).toBeNull();
    expect(weightChange([weight(3, 69.5), weight(1, 70), weight(2, 71)])).toBeCloseTo(-1.5);
  });

  it.each([
    ['target reached', goal({ has_target_weight: true, target_weight: 70 }), [weight(3, 69)], 1, '已达目标体重 🎉', 'BMI 23.9 · 正常 · 目标 70 公斤 · 已达成 🎉'],
    ['towards the target', goal({ has_target_weight: true, target_weight: 60 }), [weight(3, 69)], 0.5, '距目标还有 9.0 kg', 'BMI 23.9 · 正常 · 目标 60 公斤'],
    ['BMI only', goal(), [weight(3, 72.25)], 0.7, 'BMI 25.0 · 偏胖', 'BMI 25.0 · 偏胖 · 上次记录 D'],
    ['nothing recorded', goal({ need_show_bmi: false }), [], 0.5, '还没有体重记录', '还没有体重记录'],
    ['no BMI shown', goal({ need_show_bmi: false }), [weight(3, 70)], 0.778, '继续保持', '上次记录 D'],
  ])('%s: gauge, line and caption', (_n, g, records, fraction, line, caption) => {
    expect(weightGaugeFraction(g, records)).toBeCloseTo(fraction, 2);
    expect(weightGaugeLine(g, records)).toBe(line);
    expect(weightCaption(g, records, () => 'D')).toBe(caption);
  });

  it('the gauge sits at half with no target and no height', () => {
    expect(weightGaugeFraction(goal({ height: 0 }), [weight(3, 70)])).toBe(0.5);
  });

  it.each([
    [65.44, 65.4, null], [65.45, 65.5, null], [1.9, 1.9, '体重应在 2–500 kg 之间'], [500.04, 500, null], [600, 600, '体重应在 2–500 kg 之间'], [0, 0, '请输入大于 0 的体重'],
  ])('%f kg entered is stored as %f', (entered, stored, message) => {
    expect(roundWeight(entered)).toBe(stored);
    expect(weightAmountError(roundWeight(entered))).toBe(message);
  });

  it('the sparkline: the last 7 oldest first, equal weights on the middle line, one point centred', () => {
    const nine = [1, 2, 3, 4, 5, 6, 7, 8, 9].map((d) => weight(d > 3 ? 3 : d, 60 + d, d));
    const points = sparklinePoints(nine);
    expect(points.map((p) => p.weight)).toEqual([63, 64, 65, 66, 67, 68, 69]);
    expect([points[0].x, points[6].x, points[0].y, points[6].y]).toEqual([6, 194, 42, 6]);
    expect(sparklinePoints([weight(1, 60), weight(2, 60)]).map((p) => p.y)).toEqual([42, 42]);
    expect(sparklinePoints([weight(1, 60)])).toEqual([{ x: 100, y: 42, weight: 60 }]);
  });

  it('the trend holds the newest weight of each day and none on days without', () => {
    const trend = weightTrend([weight(3, 69, 7), weight(3, 68.5, 21), weight(1, 70)], 7, NOW);
    expect(trend.map((p) => `${p.label}=${p.value}`)).toEqual(['8/28=null', '8/29=null', '8/30=null', '8/31=null', '9/1=70', '9/2=null', '9/3=68.5']);
  });
});

describe('the cup animation frame', () => {
  it.each([
    [0, 101, 0], [0.5, 101, 50], [1, 101, 100], [1.7, 101, 100], [-1, 101, 0], [Number.NaN, 101, 0], [0.333, 61, 20],
  ])('progress %f of %i frames stops at %i', (p, total, frame) => expect(cupFrame(p, total)).toBe(frame));
});
