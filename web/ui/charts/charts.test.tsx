import { act, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DonutChart, DonutLegend } from './DonutChart';
import { StatsCard, SummaryMetric, useChartHeight } from './StatsCard';
import { SvgBarChart } from './SvgBarChart';
import { SvgLineChart } from './SvgLineChart';
import { TimePeriodHeatmap } from './TimePeriodHeatmap';

afterEach(() => {
  document.body.innerHTML = '';
  vi.unstubAllGlobals();
});

const num = (el: Element | null, attr: string) => Number(el?.getAttribute(attr));
const texts = (root: Element, selector: string) => [...root.querySelectorAll(selector)].map((t) => t.textContent);

describe('SvgBarChart', () => {
  it('draws 1-unit stubs and no value labels for all zeros', () => {
    const { container } = render(<SvgBarChart items={[0, 0, 0].map((value, i) => ({ label: String(i), value }))} />);
    const bars = [...container.querySelectorAll('[data-bar] rect')];
    expect(bars.map((b) => num(b, 'height'))).toEqual([1, 1, 1]);
    // Only the axis labels: grid values and the three bar labels.
    expect(texts(container, '[data-bar] text')).toEqual(['0', '1', '2']);
  });

  it('places bars on the 356-unit plot, scales them to the nice range and writes values through the formatter', () => {
    const { container } = render(
      <SvgBarChart height={200} items={[{ label: 'a', value: 4 }, { label: 'b', value: 8, color: '#123456' }]} valueFormatter={(v) => `${v}次`} accentColor="#abcdef" />,
    );
    const [a, b] = [...container.querySelectorAll('[data-bar] rect')];
    // niceRange(0, 8, 4): step 5, max 10; plot height 164 from y 8.
    expect(num(a, 'height')).toBeCloseTo(0.4 * 164, 6);
    expect(num(b, 'height')).toBeCloseTo(0.8 * 164, 6);
    expect(num(a, 'x') + num(a, 'width') / 2).toBeCloseTo(36 + 0.5 * 178, 6);
    expect(num(a, 'width')).toBe(16);
    expect(a.getAttribute('fill')).toBe('#abcdef');
    expect(b.getAttribute('fill')).toBe('#123456');
    expect(texts(container, '[data-bar] text')).toEqual(['4次', 'a', '8次', 'b']);
    expect(texts(container, '[data-grid] text')).toEqual(['0', '2.5', '5', '7.5', '10']);
  });

  it('thins the labels of a month to every fifth day and the last', () => {
    const items = Array.from({ length: 31 }, (_, i) => ({ label: String(i + 1), value: 0 }));
    const { container } = render(<SvgBarChart items={items} showGrid={false} />);
    expect(texts(container, '[data-bar] text')).toEqual(['1', '6', '11', '16', '21', '26', '31']);
    expect(container.querySelector('[data-grid]')).toBeNull();
  });
});

describe('SvgLineChart', () => {
  it('draws one item as a dot in the middle without an area', () => {
    const { container } = render(<SvgLineChart items={[{ label: '一', value: 3 }]} />);
    const dots = container.querySelectorAll('[data-point] circle');
    expect(dots).toHaveLength(1);
    expect(num(dots[0], 'cx')).toBe(40 + 344 / 2);
    expect(container.querySelector('[data-area]')).toBeNull();
    expect(texts(container, '[data-point] text')).toEqual(['3.0']);
  });

  it('leaves null items out of the line but keeps their place on the axis, with the reference line inside the range', () => {
    const items = [
      { label: 'a', value: 2 },
      { label: 'b', value: null },
      { label: 'c', value: 6 },
    ];
    const { container } = render(<SvgLineChart items={items} referenceLine={{ value: 9, label: '平均 9.0' }} valueFormatter={(v) => v.toFixed(2)} />);
    const dots = [...container.querySelectorAll('[data-point] circle')];
    expect(dots.map((d) => num(d, 'cx'))).toEqual([40, 384]);
    expect(container.querySelector('[data-area]')).not.toBeNull();
    expect(texts(container, '[data-point] text')).toEqual(['2.00', '6.00']);
    // The range covers the reference: niceRange(0, 9, 4) gives max 10.
    const reference = container.querySelector('[data-reference] line');
    expect(num(reference, 'y1')).toBeCloseTo(16 + 156 * (1 - 9 / 10), 6);
    expect(reference?.getAttribute('stroke-dasharray')).toBe('6 4');
    expect(container.querySelector('[data-reference] text')?.textContent).toBe('平均 9.0');
    expect(texts(container, 'svg > text')).toEqual(['a', 'b', 'c']);
  });

  it('gives every chart its own gradient', () => {
    const { container } = render(
      <>
        <SvgLineChart items={[{ label: 'a', value: 1 }, { label: 'b', value: 2 }]} />
        <SvgLineChart items={[{ label: 'a', value: 1 }, { label: 'b', value: 2 }]} />
      </>,
    );
    const ids = [...container.querySelectorAll('linearGradient')].map((g) => g.id);
    expect(new Set(ids).size).toBe(2);
    expect(container.querySelectorAll('[data-area]')[1].getAttribute('fill')).toBe(`url(#${ids[1]})`);
  });
});

describe('DonutChart and DonutLegend', () => {
  it('draws 3 and 1 as three quarters and one quarter of the ring less the gaps', () => {
    const { container } = render(
      <DonutChart items={[{ label: '早餐', value: 3, color: '#111111' }, { label: '晚餐', value: 1, color: '#222222' }]} centerPrimary="4 次" centerSecondary="总计" />,
    );
    const c = 2 * Math.PI * 0.35 * 180;
    const dash = [...container.querySelectorAll('[data-segment]')].map((s) => Number(s.getAttribute('stroke-dasharray')?.split(' ')[0]));
    expect(dash[0]).toBeCloseTo(0.75 * (c - 8), 6);
    expect(dash[1]).toBeCloseTo(0.25 * (c - 8), 6);
    expect(container.textContent).toContain('4 次');
    expect(container.textContent).toContain('总计');
  });

  it('draws an empty grey ring for a total of zero', () => {
    const { container } = render(<DonutChart items={[{ label: 'x', value: 0 }]} />);
    expect(container.querySelector('[data-empty]')).not.toBeNull();
    expect(container.querySelector('[data-segment]')).toBeNull();
  });

  it('lists counts and whole percentages', () => {
    const { container } = render(<DonutLegend items={[{ label: '是', value: 2, color: '#59a14f' }, { label: '否', value: 1, color: '#e15759' }]} total={3} />);
    expect([...container.querySelectorAll('li')].map((li) => li.textContent)).toEqual(['是2 次67%', '否1 次33%']);
  });
});

describe('TimePeriodHeatmap', () => {
  const monthStart = new Date(2024, 2, 1).getTime();
  it('puts a tick in the day column at the height of the start time and labels only the chosen days of a month', () => {
    const records = [{ start_timestamp: new Date(2024, 2, 3, 12, 0).getTime() }, { start_timestamp: new Date(2024, 3, 1, 8).getTime() }];
    const { container } = render(<TimePeriodHeatmap records={records} dimension="month" rangeStart={monthStart} accentColor="#ff0000" />);
    const ticks = [...container.querySelectorAll('[data-tick]')];
    expect(ticks).toHaveLength(1);
    expect(ticks[0].getAttribute('data-tick')).toBe('2');
    // Noon sits half-way down the 176-unit plot.
    expect(num(ticks[0], 'y')).toBeCloseTo(4 + 88 - 1, 6);
    expect(num(ticks[0], 'width')).toBeCloseTo((0.7 * 360) / 31, 6);
    const labels = texts(container, 'svg > text').filter((t) => !t?.includes(':'));
    expect(labels).toEqual(['1', '5', '10', '15', '20', '25', '30']);
    expect(texts(container, 'svg > g > text')).toEqual(['00:00', '06:00', '12:00', '18:00', '24:00']);
  });

  it('keeps a tick just before midnight inside the plot', () => {
    const { container } = render(<TimePeriodHeatmap records={[{ start_timestamp: new Date(2024, 2, 4, 23, 59).getTime() }]} dimension="week" rangeStart={new Date(2024, 2, 4).getTime()} />);
    const tick = container.querySelector('[data-tick]');
    expect(num(tick, 'y') + 2).toBeLessThanOrEqual(4 + 176);
  });
});

describe('StatsCard, SummaryMetric and useChartHeight', () => {
  it('frames a card with the shared class and shows a metric', () => {
    const { container } = render(
      <StatsCard className="extra">
        <SummaryMetric label="累计记录次数" value={12} />
      </StatsCard>,
    );
    const section = container.querySelector('section');
    expect(section?.classList.contains('stats-card')).toBe(true);
    expect(section?.classList.contains('extra')).toBe(true);
    expect(section?.textContent).toBe('累计记录次数12');
  });

  it('follows the box height, rounded, and keeps the last value when the box reports zero', () => {
    let report: ResizeObserverCallback = () => undefined;
    vi.stubGlobal(
      'ResizeObserver',
      class {
        constructor(cb: ResizeObserverCallback) {
          report = cb;
        }
        observe() {}
        disconnect() {}
      },
    );
    const seen: number[] = [];
    function Box() {
      const [ref, height] = useChartHeight(150);
      seen.push(height);
      return <div ref={ref} />;
    }
    render(<Box />);
    const resize = (height: number) => act(() => report([{ contentRect: { height } } as ResizeObserverEntry], {} as ResizeObserver));
    expect(seen.at(-1)).toBe(150); // jsdom measures 0: the initial value stays
    resize(233.6);
    expect(seen.at(-1)).toBe(234);
    resize(0);
    expect(seen.at(-1)).toBe(234);
  });
});
