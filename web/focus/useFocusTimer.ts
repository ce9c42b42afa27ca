// The main window's view of the shared timer, in the terms its focus pages use.
import { useMemo } from 'react';
import type { FocusTimerActions } from './shared_focus_timer';
import { isRestingStatus, type FocusTimerSnapshot } from './timer_display';
import type { FocusTimerMode, FocusTimerOwner, FocusTimerStatus } from './timer_ledger';
import { useTrayTimer } from './useTrayTimer';

export interface FocusTimerState {
  mode: FocusTimerMode;
  status: FocusTimerStatus;
  pomodoroCount: number;
  autoNext: boolean;
  completedRounds: number;
  completionTimestamp: number | null;
  owner: FocusTimerOwner | null;
  focusDuration: number;
  restDuration: number;
  elapsed: number;
  totalFocusTime: number;
  totalRestTime: number;
  sessionStartTime: number | null;
  currentCycle: number;
}

export type FocusTimerControls = Omit<FocusTimerActions, 'setDurations'> & {
  setFocusDuration(minutes: number): void;
  setRestDuration(minutes: number): void;
};

export interface FocusTimer {
  state: FocusTimerState;
  actions: FocusTimerControls;
  displayTime: string;
  progress: number;
}

export function focusTimerState(snapshot: FocusTimerSnapshot): FocusTimerState {
  return {
    mode: snapshot.mode,
    status: snapshot.status,
    pomodoroCount: snapshot.pomodoroCount,
    autoNext: snapshot.autoNext,
    completedRounds: snapshot.completedRounds,
    completionTimestamp: snapshot.completionTimestamp,
    owner: snapshot.owner,
    focusDuration: snapshot.focusMinutes,
    restDuration: snapshot.restMinutes,
    elapsed: snapshot.phaseSeconds,
    totalFocusTime: snapshot.focusSeconds,
    totalRestTime: snapshot.restSeconds,
    sessionStartTime: snapshot.sessionStartedAt,
    currentCycle: snapshot.completedRounds + (isRestingStatus(snapshot.status) ? 0 : 1),
  };
}

export function useFocusTimer(): FocusTimer {
  const { snapshot, actions } = useTrayTimer(25, 5, 'main');
  const state = useMemo(() => focusTimerState(snapshot), [snapshot]);
  const controls = useMemo<FocusTimerControls>(() => {
    const { setDurations, ...rest } = actions;
    return {
      ...rest,
      // Each keeps the other value as the record holds it when the change is made.
      setFocusDuration: (minutes) => setDurations(minutes, Number.NaN),
      setRestDuration: (minutes) => setDurations(Number.NaN, minutes),
    };
  }, [actions]);
  return { state, actions: controls, displayTime: snapshot.displayTime, progress: snapshot.progress };
}
