// The plans domain: goals, plan groups and plans, their engines, workdays and the lunar calendar.
export * from './calendar_days';
export * from './event_goal';
export * from './event_goal_engine';
export * from './plan_model';
export * from './plan_engine';
export * from './plan_detail';
export * from './plan_actions';
export * from './workday';
export { EventGoalAchievementCard } from './EventGoalAchievementCard';
export * from './lunar_calendar';
export * from './goal_editor';
export { EventGoalEditor, amountValue, type EventGoalEditorProps } from './EventGoalEditor';
export { EventGoalPeriodPicker, type EventGoalPeriodPickerProps } from './EventGoalPeriodPicker';
