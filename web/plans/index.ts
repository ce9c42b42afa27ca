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
