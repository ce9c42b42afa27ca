// The statistics page: event, focus and todo statistics.
export * from './event_stats_model';
export * from './focus_stats_model';
export * from './todo_stats_model';
export { StatsPage, STATS_TABS, type StatsPageProps } from './StatsPage';
export { StatsPeriodFilter, type StatsPeriodFilterProps } from './StatsPeriodFilter';
export { EventStatsContent, RollingHeatmapGrid, DistributionRows, type EventStatsContentProps } from './EventStatsContent';
export { FocusStatsContent, FocusReportCards, type FocusStatsContentProps } from './FocusStatsContent';
export {
  FocusOverviewCard, FocusTimeCard, FocusMoodCard, DistributionStatsCard, WeeklyStatsCard, MonthlyStatsCard, YearlyStatsCard, SelectedDayFocusDistribution,
  ReportLineChart, ReportBarChart, reportSmoothPath, trendLabelShown, LINE_CHART_VIEW_HEIGHT, LINE_CHART_TOP, LINE_CHART_BASELINE, LINE_CHART_AREA_BOTTOM,
  LINE_CHART_GRID_LINES, BAR_MAX_HEIGHT,
} from './FocusReportCards';
export { TodoStatsContent } from './TodoStatsContent';
export { ShareDonut, type ShareSlice } from './ShareDonut';
