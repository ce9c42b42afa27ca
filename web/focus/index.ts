// The focus timer's public surface for the other folders of the app.
export { FOCUS_CLOCK_EPOCH_KEY, FocusClock, focusClockId, focusNow, refreshFocusClock, type FocusClockEpoch } from './focus_clock';
export * from './timer_ledger';
export {
  advancePhases, liveMs, pauseTimer, planFinished, restoreClock, resumeTimer, roundLiveMs, settle, startNextFocus,
  stopTimer, switchPhase, type FocusTimerPlan,
} from './timer_engine';
export { formatClock, phaseClock, timerSnapshot, type FocusTimerSnapshot } from './timer_display';
export { commitLedger } from './timer_commit';
export type { FocusTimerActions } from './shared_focus_timer';
export { useTrayTimer, type TrayTimer } from './useTrayTimer';
export { useFocusTimer, type FocusTimer, type FocusTimerControls, type FocusTimerState } from './useFocusTimer';
export { FocusTimerProvider, useSharedFocusTimer, type SharedFocusTimerValue } from './FocusTimerProvider';
export * from './selected_target';
export * from './tray_channel';
export * from '../tray/tray_read_models';
export { toTrayTodo, type TrayTodo } from '../tray/tray_todo';
export * from './focus_sessions';
export * from './focus_targets';
export * from './focus_faces';
export * from './float_dock';
export * from './room_walk';
export * from './run_recording';
export * from './focus_prefs';
export { FocusPage, type FocusPageProps } from './page/FocusPage';
export { FocusFloatApp, FocusFloatDockTab, readFloatContext, useFocusFloatDock } from '../float/FocusFloatApp';
export { FocusFloatCard, STATUS_TEXT } from './page/FocusFloatCard';
export { FocusCompleteDialog } from './page/FocusCompleteDialog';
export { FocusItemPicker } from './page/FocusItemPicker';
export { FocusStartPanel, DurationControl, FocusTimerSettingsDialog, Stepper, TimerStyleMenu, FocusTimerStyleDialog, FocusFloatDockDialog } from './page/FocusControls';
export { TimerRing, FlipFocusTimer } from './page/FocusFaces';
export { FocusOverview, FocusRecordList } from './page/FocusSidePanel';
