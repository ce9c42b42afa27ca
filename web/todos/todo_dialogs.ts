// The repeat questions' dialogs, a chunk of their own: the main window loads them when the first
// question is asked, not with its first frame.
export { TodoRepeatDateDialog } from './TodoRepeatDateDialog';
export { TodoSeriesEditDialog } from './TodoSeriesEditDialog';
