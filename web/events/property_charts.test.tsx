import { fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { PIE_PALETTE } from '../ui';
import {
  aggregatedSeries, choicePieData, monthImages, mondayFirstMonthCells, numberSummary, propertyValueBuckets, ratingValue, seriesMean,
  switchPieData, unitCaption,
} from './property_charts';
import { choiceValueParts, formatPropertyDisplay } from './property_display';
import { ChoicePropertyPieChart, DynamicImagePropertyStatsCard, NumberPropertyChart, RatingPropertyChart } from './PropertyCharts';

afterEach(() => {
  document.body.innerHTML = '';
});

const meal = {
  id: 'p-meal',
  name: '餐次',
  type: 'MULTIPLE_CHOICE',
  options: [
    { id: 'o1', label: '早餐', name: '早餐', value: 'o1', color: '#111111' },
    { id: 'o2', label: '午餐', name: '午餐', value: 'o2' },
    { id: 'o3', label: '晚餐', name: '晚餐', value: 'o3' },
  ],
};
const record = (id: string, start: number, values: Record<string, string>) => ({ id, event_id: 'e', start_timestamp: start, end_timestamp: start, property_values: JSON.stringify(values), status: 'active' });
const at = (m: number, d: number, h = 9) => new Date(2024, m, d, h).getTime();

describe('formatPropertyDisplay', () => {
  it.each([
    [{ type: 'RATING' }, '3', '★★★☆☆'],
    // Synced values out of range are clamped and rounded before drawing.
    [{ type: 'RATING' }, '7', '★★★★★'],
    [{ type: 'RATING' }, '-1', '☆☆☆☆☆'],
    [{ type: 'RATING' }, '2.6', '★★★☆☆'],
    [{ type: 'RATING' }, 'abc', '☆☆☆☆☆'],
    [{ type: 'SWITCH' }, 'true', '是'],
    [{ type: 'SWITCH' }, '1', '是'],
    [{ type: 'SWITCH' }, 'false', '否'],
    [{ type: 'SWITCH' }, '0', '否'],
    [meal, 'o1, ,o3', '早餐、晚餐'],
    [meal, '["o2","o3"]', '午餐、晚餐'],
    [{ ...meal, type: 'SINGLE' }, 'o2', '午餐'],
    [{ ...meal, type: 'single_choice' }, '早餐', '早餐'],
    [{ type: 'NUMBER', unit: ' kg ' }, '70.5', '70.5 kg'],
    [{ type: 'NUMBER' }, '3', '3'],
    [{ type: 'TEXT' }, '食堂', '食堂'],
  ])('%j with %s', (property, value, text) => {
    expect(formatPropertyDisplay(property, value)).toBe(text);
  });

  it('reads choice parts from commas or a JSON array and never throws on a broken array', () => {
    expect(choiceValueParts('a,,b ,')).toEqual(['a', 'b']);
    expect(choiceValueParts('a,b', false)).toEqual(['a,b']);
    expect(choiceValueParts('["a", "", 3, {"x":1}]')).toEqual(['a', '3']);
    expect(choiceValueParts('[not json')).toEqual(['[not json']);
  });
});

describe('unit caption', () => {
  it.each([
    ['kg.x', 'kg'],
    ['.x', ''],
    ['kg', 'kg'],
    ['', ''],
    [undefined, ''],
  ])('%s', (unit, caption) => {
    expect(unitCaption(unit)).toBe(caption);
  });
});

describe('number and rating buckets', () => {
  const weight = { id: 'w', name: '体重', type: 'NUMBER', unit: 'kg' };
  const monday = new Date(2024, 2, 4).getTime();
  const records = [
    record('a', at(2, 4, 8), { w: '70' }),
    record('b', at(2, 4, 20), { w: '72' }),
    record('c', at(2, 6), { w: 'heavy' }),
    record('d', at(2, 8), { w: ' 68.5 ' }),
    record('e', at(2, 11), { w: '99' }),
  ];

  it('aggregates each bucket, skipping values that are not numbers and records outside the period', () => {
    const buckets = propertyValueBuckets(weight, records, 'week', monday);
    expect(aggregatedSeries(buckets, 'latest')).toEqual([72, null, null, null, 68.5, null, null]);
    expect(aggregatedSeries(buckets, 'sum')).toEqual([142, null, null, null, 68.5, null, null]);
    expect(seriesMean(aggregatedSeries(buckets, 'avg'))).toBeCloseTo((71 + 68.5) / 2, 9);
    expect(numberSummary(buckets.flat().map((v) => v.value))).toEqual({ min: 68.5, max: 72, avg: (70 + 72 + 68.5) / 3, sum: 210.5 });
    expect(numberSummary([])).toBeNull();
    expect(seriesMean([null, null])).toBeNull();
  });

  it('reads ratings as clamped whole stars', () => {
    expect([ratingValue('4'), ratingValue('9'), ratingValue(''), ratingValue('x')]).toEqual([4, 5, null, null]);
  });

  it('shows the unit caption, the four figures and a reference line at the mean, and switches chart and aggregation', () => {
    const { container } = render(<NumberPropertyChart property={{ ...weight, unit: 'kg.x' }} records={records} dimension="week" rangeStart={monday} />);
    expect(screen.getByRole('heading').textContent).toBe('体重(kg)');
    expect([...container.querySelectorAll('section > div:nth-of-type(3) > div')].map((m) => m.textContent)).toEqual([
      '最小值68.50', '最大值72.00', '平均值70.17', '累计值210.50',
    ]);
    expect(container.querySelector('[data-chart="line"] [data-reference] text')?.textContent).toBe('平均 70.3');
    fireEvent.click(screen.getByRole('button', { name: '最新值 ▾' }));
    fireEvent.click(screen.getByRole('menuitem', { name: '求和' }));
    expect(screen.getByRole('button', { name: '求和 ▾' })).toBeTruthy();
    expect(container.querySelector('[data-reference] text')?.textContent).toBe('平均 105.3');
    fireEvent.click(screen.getByRole('tab', { name: '柱状图' }));
    // Empty buckets are drawn as zero bars: seven bars, two of them with a value.
    const bars = container.querySelectorAll('[data-chart="bar"] [data-bar]');
    expect(bars).toHaveLength(7);
    expect([...bars].map((b) => b.querySelectorAll('text').length)).toEqual([2, 1, 1, 1, 2, 1, 1]);
  });

  it('a unit beginning with a full stop shows no caption', () => {
    render(<NumberPropertyChart property={{ ...weight, unit: '.5' }} records={[]} dimension="week" rangeStart={monday} />);
    expect(screen.getByRole('heading').textContent).toBe('体重');
    expect(screen.queryByText('最小值')).toBeNull();
  });

  it('rating bars are sums per bucket with the mean and count of the period', () => {
    const stars = { id: 's', name: '满意度', type: 'RATING' };
    const { container } = render(
      <RatingPropertyChart property={stars} records={[record('a', at(2, 4), { s: '4' }), record('b', at(2, 4, 18), { s: '5' }), record('c', at(2, 5), { s: '3' })]} dimension="week" rangeStart={monday} />,
    );
    expect(container.textContent).toContain('平均分4.0');
    expect(container.textContent).toContain('记录次数3');
    expect([...container.querySelectorAll('[data-bar] text')].slice(0, 4).map((t) => t.textContent)).toEqual(['9', '周一', '3', '周二']);
  });
});

describe('choice and switch pies', () => {
  it('counts each label once per record, splits multiple choices only, and orders by count', () => {
    const records = [
      record('a', 1, { 'p-meal': 'o1,,o2' }),
      record('b', 2, { 'p-meal': 'o2,o2' }),
      record('c', 3, { 'p-meal': '["o2","宵夜"]' }),
      record('d', 4, { 'p-meal': '' }),
    ];
    const data = choicePieData(meal, records);
    expect(data.items.map((i) => [i.label, i.value, i.color])).toEqual([
      ['午餐', 3, PIE_PALETTE[1]], // no own colour: the palette at its option index
      ['早餐', 1, '#111111'],
      ['宵夜', 1, PIE_PALETTE[2]], // no option: the palette at its rank
    ]);
    expect(data.total).toBe(5);
  });

  it('a single-choice value with a comma counts once under the whole value', () => {
    const single = { ...meal, type: 'SINGLE_CHOICE' };
    expect(choicePieData(single, [record('a', 1, { 'p-meal': 'a,b' })]).items.map((i) => i.label)).toEqual(['a,b']);
  });

  it('switch: "1" and "true" are 是, anything else 否, empty slices left out', () => {
    const sw = { id: 'd', name: '打折', type: 'SWITCH' };
    const yes = switchPieData(sw, [record('a', 1, { d: '1' }), record('b', 2, { d: 'true' }), record('c', 3, {})]);
    expect(yes.items).toEqual([{ label: '是', value: 2, color: '#59a14f' }]);
    const mixed = switchPieData(sw, [record('a', 1, { d: 'false' }), record('b', 2, { d: '0' }), record('c', 3, { d: '1' })]);
    expect(mixed.items.map((i) => [i.label, i.value, i.color])).toEqual([
      ['否', 2, '#e15759'],
      ['是', 1, '#59a14f'],
    ]);
  });

  it('draws the total in the header and the centre, with a legend only when there are labels', () => {
    const { container, rerender } = render(<ChoicePropertyPieChart property={meal} records={[record('a', 1, { 'p-meal': 'o1' })]} />);
    expect(container.textContent).toContain('总计 1 次');
    expect(container.querySelectorAll('li')).toHaveLength(1);
    rerender(<ChoicePropertyPieChart property={meal} records={[]} />);
    expect(container.textContent).toContain('总计 0 次');
    expect(container.querySelector('ul')).toBeNull();
    expect(container.querySelector('[data-empty]')).not.toBeNull();
  });
});

describe('image month card', () => {
  const photo = { id: 'img', name: '照片', type: 'IMAGE' };
  const march = new Date(2024, 2, 15).getTime();
  const records = [
    record('a', at(2, 3, 8), { img: 'https://x.test/early.png,https://x.test/second.png' }),
    record('b', at(2, 3, 20), { img: 'https://x.test/late.png' }),
    record('c', at(2, 5), { img: '' }),
    record('d', at(3, 1), { img: 'https://x.test/april.png' }),
  ];

  it('keeps the first image of the latest record of each day in the month', () => {
    const days = monthImages(photo, records, march);
    expect([...days.entries()].map(([d, i]) => [d, i.reference])).toEqual([[3, 'https://x.test/late.png']]);
    // March 2024 begins on a Friday: four blank cells.
    expect(mondayFirstMonthCells(march).slice(0, 6)).toEqual([null, null, null, null, 1, 2]);
  });

  it('shows the month, the count of days with images, the thumbnail and its preview', () => {
    render(<DynamicImagePropertyStatsCard property={photo} records={records} date={march} today={at(2, 3)} />);
    expect(screen.getByText('2024年3月 · 1 天有图片')).toBeTruthy();
    expect(screen.getByText('图片')).toBeTruthy();
    const grid = screen.getByRole('grid');
    expect(within(grid).getByText('3').parentElement?.getAttribute('data-today')).toBe('true');
    fireEvent.click(screen.getByRole('button', { name: '3月3日的照片' }));
    expect(screen.getByRole('dialog', { name: '图片预览' }).querySelector('img')?.getAttribute('src')).toBe('https://x.test/late.png');
  });
});
