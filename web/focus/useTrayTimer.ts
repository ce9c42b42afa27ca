// The hook every window uses to show and drive the one shared focus timer.
import { useEffect, useState, useSyncExternalStore } from 'react';
import { SharedFocusTimer, type FocusTimerActions } from './shared_focus_timer';
import type { FocusTimerSnapshot } from './timer_display';
import type { FocusTimerOwner } from './timer_ledger';

export interface TrayTimer {
  snapshot: FocusTimerSnapshot;
  actions: FocusTimerActions;
}

/**
 * The durations only seed a record when none is stored (or it is unreadable); `owner` is what
 * `start` writes into the record.
 */
export function useTrayTimer(focusMinutes = 25, restMinutes = 5, owner: FocusTimerOwner = 'tray'): TrayTimer {
  const [timer] = useState(() => new SharedFocusTimer({ focusMinutes, restMinutes, owner }));
  timer.configure(focusMinutes, restMinutes, owner);
  useEffect(() => {
    timer.mount();
    return () => timer.unmount();
  }, [timer]);
  const view = useSyncExternalStore(timer.subscribe, timer.getView);
  return { snapshot: view.snapshot, actions: timer.actions };
}
