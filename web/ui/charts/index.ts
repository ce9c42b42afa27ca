// Our own vector charts and the statistics building blocks, for every domain.
export * from './chart_math';
export { DEFAULT_ACCENT } from './chart_parts';
export { SvgBarChart, type SvgBarChartProps } from './SvgBarChart';
export { SvgLineChart, type SvgLineChartProps } from './SvgLineChart';
export { DonutChart, DonutLegend, type DonutChartProps, type DonutLegendProps } from './DonutChart';
export { TimePeriodHeatmap, heatmapTicks, type TimePeriodHeatmapProps, type HeatmapTick } from './TimePeriodHeatmap';
export { StatsCard, SummaryMetric, useChartHeight } from './StatsCard';
export { ColumnChart, type ColumnChartProps, type ColumnScale } from './ColumnChart';
