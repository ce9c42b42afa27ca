// The health domain: sleep with naps, and the menstrual cycle.
export * from './period_model';
export * from './sleep_actions';
export * from './sleep_log';
export * from './sleep_model';
export * from './sleep_naps';
export * from './sleep_time';
export * from './sleep_timeline';
export * from './sleep_goal_form';
export { NapDialog } from './NapDialog';
export { SleepGoalModal } from './SleepGoalModal';
export { SleepCard, SleepTimeline } from './SleepTimeline';
export { SleepRecordDialog } from './SleepRecordDialog';
