// The focus domain: the focus timer shared by the windows, focus sessions and targets, and the focus page.
export {
  FOCUS_CLOCK_EPOCH_KEY, FocusClock, focusClockId, focusNow, refreshFocusClock, setPageFocusClock, type FocusClockEpoch,
} from './focus_clock';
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
export * from './focus_sessions';
export * from './focus_targets';
export * from './focus_faces';
export * from './float_dock';
export * from './room_walk';
export * from './run_recording';
export * from './focus_prefs';
export { FocusPage, type FocusPageProps } from './page/FocusPage';
export { FocusFloatCard, floatPrimary, floatSecondary, floatStatusLine, floatTone, STATUS_TEXT } from './page/FocusFloatCard';
export { FocusCompleteDialog } from './page/FocusCompleteDialog';
export { FocusItemPicker } from './page/FocusItemPicker';
export { FocusStartPanel, DurationControl, FocusTimerSettingsDialog, Stepper, TimerStyleMenu, FocusTimerStyleDialog, FocusFloatDockDialog } from './page/FocusControls';
export { TimerRing, FlipFocusTimer } from './page/FocusFaces';
export { FocusOverview, FocusRecordList } from './page/FocusSidePanel';
