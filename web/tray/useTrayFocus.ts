// The panel's focus timer: the published focus items, the chosen one, the shared timer hook with
// owner "tray", the status item's title, and the recording of runs the panel owns.
import { useCallback, useEffect, useRef, useState } from 'react';
import { uuid } from '../core/model_ids';
import { pageBridge, type Bridge } from '../core/bridge';
import {
  emitSessionComplete, listenDataUpdated, listenPanelShown, MIN_SESSION_SECONDS, readSelectedFocusItemId, setTrayTitle,
  TRAY_FOCUS_ITEMS_KEY, TRAY_SELECTED_FOCUS_ITEM_KEY, useTrayTimer, writeSelectedFocusItemId, type FocusTimerSnapshot, type TrayTimer,
} from '../focus';
import { readFocusItems, type TrayFocusItem } from './tray_read_models';

export interface TrayFocus extends TrayTimer {
  items: TrayFocusItem[];
  selected: TrayFocusItem | null;
  /** What the panel shows: the target of the run going on (whichever window started it), else the selected item. */
  shown: { name: string; icon: string | null } | null;
  select(item: TrayFocusItem): void;
  /** Applies the chosen item's durations, then starts. */
  start(): Promise<void>;
}

function selectedItem(items: readonly TrayFocusItem[], id: string | null): TrayFocusItem | null {
  return items.find((item) => item.id === id) ?? items[0] ?? null;
}

/**
 * The session row of a finished run the panel owns, or null: a run without an item, or with
 * under a minute of focus, records nothing.
 */
export function traySessionRow(
  snapshot: Pick<FocusTimerSnapshot, 'focusSeconds' | 'sessionStartedAt' | 'completionTimestamp'>,
  item: TrayFocusItem | null,
  wallNow: number,
  newId: () => string = uuid,
): Record<string, unknown> | null {
  if (!item || snapshot.focusSeconds < MIN_SESSION_SECONDS) return null;
  return {
    id: newId(),
    focus_item_id: item.id,
    entity_id: item.id,
    focus_item_name: item.name,
    entity_type: 'event_item',
    start_time: snapshot.sessionStartedAt ?? wallNow,
    end_time: snapshot.completionTimestamp ?? wallNow,
    duration: snapshot.focusSeconds,
    mood: null,
    reflection: null,
    status: 'normal',
  };
}

export function useTrayFocus(bridge: Bridge = pageBridge()): TrayFocus {
  const [items, setItems] = useState<TrayFocusItem[]>(() => readFocusItems(bridge));
  const [selectedId, setSelectedId] = useState<string | null>(() => readSelectedFocusItemId(bridge));
  const selected = selectedItem(items, selectedId);
  const timer = useTrayTimer(selected?.targetDuration ?? 25, selected?.restDuration ?? 5, 'tray');
  const { snapshot, actions } = timer;

  useEffect(() => {
    const reread = () => {
      // The main window publishes after every sync: the same items keep their array.
      const next = readFocusItems(bridge);
      setItems((previous) => (JSON.stringify(previous) === JSON.stringify(next) ? previous : next));
      setSelectedId(readSelectedFocusItemId(bridge));
    };
    const offs = [listenPanelShown(reread, bridge), listenDataUpdated(reread, bridge)];
    const onStorage = (event: StorageEvent) => {
      if (event.key === null || event.key === TRAY_FOCUS_ITEMS_KEY || event.key === TRAY_SELECTED_FOCUS_ITEM_KEY) reread();
    };
    window.addEventListener('storage', onStorage);
    return () => {
      window.removeEventListener('storage', onStorage);
      offs.forEach((off) => off());
    };
  }, [bridge]);

  const select = useCallback(
    (item: TrayFocusItem) => {
      setSelectedId(item.id);
      writeSelectedFocusItemId(item.id, bridge);
      actions.setDurations(item.targetDuration, item.restDuration);
    },
    [actions, bridge],
  );

  const start = useCallback(async () => {
    if (selected) actions.setDurations(selected.targetDuration, selected.restDuration);
    await actions.start(selected ? { name: selected.name, icon: selected.icon ?? null } : null);
  }, [actions, selected]);

  const title = snapshot.status === 'idle' || snapshot.status === 'completed' ? null : snapshot.displayTime;
  useEffect(() => {
    void setTrayTitle(title, bridge);
  }, [title, bridge]);

  // The item a run belongs to is the one chosen while the timer was last idle.
  const runItem = useRef<TrayFocusItem | null>(selected);
  if (snapshot.status === 'idle') runItem.current = selected;
  const handledRun = useRef<string | null>(null);
  useEffect(() => {
    if (snapshot.status !== 'completed' || snapshot.owner !== 'tray') return;
    const run = `${snapshot.sessionStartedAt}:${snapshot.completionTimestamp}`;
    if (handledRun.current === run) return;
    handledRun.current = run;
    const row = traySessionRow(snapshot, runItem.current, Date.now());
    if (row) emitSessionComplete(row, bridge);
    actions.reset();
  }, [snapshot, actions, bridge]);

  const live = snapshot.status !== 'idle' && snapshot.target !== null;
  const shown = live ? snapshot.target : selected ? { name: selected.name, icon: selected.icon ?? null } : null;
  return { snapshot, actions, items, selected, shown, select, start };
}
