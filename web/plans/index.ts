// The plans domain: goals, plan groups and plans, their engines and workdays; the calendar days
// and the lunar calendar come from the core, re-exported for the screens that read them here.
export * from '../core/calendar_days';
export * from './event_goal';
export * from './event_goal_engine';
export * from './plan_model';
export * from './plan_engine';
export * from './plan_detail';
export * from './plan_actions';
export * from './workday';
export { EventGoalAchievementCard } from './EventGoalAchievementCard';
export * from '../core/lunar_calendar';
export * from './goal_editor';
export { EventGoalEditor, amountValue, type EventGoalEditorProps } from './EventGoalEditor';
export { EventGoalPeriodPicker, type EventGoalPeriodPickerProps } from './EventGoalPeriodPicker';
export * from './goal_page';
export {
  GoalContent, OverviewCard, GroupColumn, PlanItem, CompactPlanItem, CheckInAction, AnchoredMenu, GoalEditModal, PlanRecordCreateDialog, NameDialog,
  type GoalContentActions, type GoalContentProps, type GoalDisplayMode, type AnchoredMenuItem, type PlanRecordCreateDialogProps,
} from './GoalContent';
export { PlanEditModal, PlanRepeatPicker, type PlanEditModalProps, type PlanRepeatPickerProps } from './PlanEditModal';
export {
  PlanDetailPane, PlanDetailHeader, CircularProgressWithTimeline, DateRangeInfoBox, DateRangeTimeline, MotivationSection, ProgressExplanationDialog,
  PlanDetailTabRow, ExecutionHistoryTab, RecordCardTimeline, WeekDateSelector, MonthRecordSummary, ExecutionMethodTab, MethodInfoRow, ExecutionMonthViewTab,
  ExecutionStatusTab, FocusStatsTab, EditRecordDialog, DeleteRecordConfirmDialog, followedSection, PLAN_DETAIL_TAB_KEYS,
  type PlanDetailPaneProps, type PlanDetailTabKey,
} from './PlanDetailPane';
