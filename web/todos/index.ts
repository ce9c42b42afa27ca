// The todo domain's surface for the rest of the app.
export * from './todo_days';
export * from './holidays';
export * from './todo_model';
export * from './todo_repeat';
export * from './todo_schedule';
export * from './todo_texts';
export * from './todo_execution';
export * from './todo_series_edit';
export * from './todo_chain';
export * from './todo_calendar';
export * from './todo_actions';
export * from './todo_dialog_controller';
export { ExecutionMonthCalendar, type ExecutionMonthCalendarProps } from './ExecutionMonthCalendar';
export { ExecutionCalendarLegend, type ExecutionCalendarLegendProps } from './ExecutionCalendarLegend';
export { TodoExecutionCalendarView } from './TodoExecutionCalendarView';
export { TodoRepeatDateDialog, type TodoRepeatDateDialogProps } from './TodoRepeatDateDialog';
export { TodoSeriesEditDialog, type TodoSeriesEditDialogProps } from './TodoSeriesEditDialog';
export { TodoDialogHost } from './TodoDialogHost';
