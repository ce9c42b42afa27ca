// The main window's one focus timer, shared by its pages, with the chosen focus target. It also
// keeps the status item's title on the timer while a session is open.
import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { readSelectedFocusTarget, writeSelectedFocusTarget, type SelectedFocusTarget } from './selected_target';
import { readSelectedFocusItemId, setTrayTitle, writeSelectedFocusItemId } from './tray_channel';
import { isRunningStatus } from './timer_ledger';
import { useFocusTimer, type FocusTimer } from './useFocusTimer';

export interface SharedFocusTimerValue extends FocusTimer {
  selectedEventId: string | null;
  setSelectedEventId(id: string | null): void;
  selectedTarget: SelectedFocusTarget | null;
  setSelectedTarget(target: SelectedFocusTarget | null): void;
  sessionActive: boolean;
  running: boolean;
}

const FocusTimerContext = createContext<SharedFocusTimerValue | null>(null);

export function isSessionActive(status: string): boolean {
  return status !== 'idle' && status !== 'completed';
}

export function FocusTimerProvider({ children }: { children?: ReactNode }) {
  const timer = useFocusTimer();
  const [selectedEventId, setEventId] = useState<string | null>(() => readSelectedFocusItemId());
  const [selectedTarget, setSelectedTarget] = useState<SelectedFocusTarget | null>(() => readSelectedFocusTarget());
  const sessionActive = isSessionActive(timer.state.status);
  const title = sessionActive ? timer.displayTime : null;

  useEffect(() => {
    void setTrayTitle(title);
  }, [title]);

  useEffect(() => {
    writeSelectedFocusTarget(selectedTarget);
  }, [selectedTarget]);

  const setSelectedEventId = useCallback((id: string | null) => {
    const value = id === '' ? null : id;
    setEventId(value);
    setSelectedTarget(value === null ? null : { entityType: 'event_item', entityId: value });
    writeSelectedFocusItemId(value);
  }, []);

  const value = useMemo<SharedFocusTimerValue>(
    () => ({
      ...timer,
      selectedEventId,
      setSelectedEventId,
      selectedTarget,
      setSelectedTarget,
      sessionActive,
      running: isRunningStatus(timer.state.status),
    }),
    [timer, selectedEventId, setSelectedEventId, selectedTarget, sessionActive],
  );
  return <FocusTimerContext.Provider value={value}>{children}</FocusTimerContext.Provider>;
}

export function useSharedFocusTimer(): SharedFocusTimerValue {
  const value = useContext(FocusTimerContext);
  if (!value) throw new Error('useSharedFocusTimer must be used within FocusTimerProvider');
  return value;
}
