// The views domain: the schedule entries of todos, events and plans for the calendar views.
export * from './schedule_entries';
export * from './stats';
export * from './today_model';
export { TodayPage, type TodayPageProps, type TodayPageCallbacks, type TodaySelection } from './TodayPage';
export * from './schedule_views';
export {
  ViewPage, ViewToolbar, ViewFilters, WeekDateStrip, ViewDayContent, ViewWeekContent, ViewMonthContent, ViewListContent, ViewTimelineContent,
  type ViewPageProps, type ViewPageCallbacks, type ViewPageData,
} from './ViewPage';
