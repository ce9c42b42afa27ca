// Keeps the focus-room presence in step with the main window's timer while signed in. Renders
// nothing; restarts its loop (state reset) when the token or the API client changes and stops it
// on sign-out and unmount.
import { useEffect, useRef } from 'react';
import type { RoomApi } from './room_rpc';
import { type PresenceLoop, type PresenceTimer, startPresenceLoop } from './presence_loop';

export interface FocusGroupSyncProps {
  api: RoomApi;
  token: string | null | undefined;
  /** The main window's shared timer (status and `totalFocusTime`). */
  timer: PresenceTimer;
  /** The empty upload that flushes the outbox. */
  flushOutbox: () => Promise<unknown>;
  /** Refreshes the synced settings; called on every token change, failures ignored. */
  refreshSyncedSettings?: () => Promise<unknown>;
}

export function FocusGroupSync({ api, token, timer, flushOutbox, refreshSyncedSettings }: FocusGroupSyncProps) {
  const timerRef = useRef(timer);
  timerRef.current = timer;
  const flushRef = useRef(flushOutbox);
  flushRef.current = flushOutbox;
  const settingsRef = useRef(refreshSyncedSettings);
  settingsRef.current = refreshSyncedSettings;
  const loopRef = useRef<PresenceLoop | null>(null);

  useEffect(() => {
    if (!token) return undefined;
    settingsRef.current?.().catch(() => undefined);
    const loop = startPresenceLoop({
      api,
      token,
      readTimer: () => timerRef.current,
      flushOutbox: () => flushRef.current(),
    });
    loopRef.current = loop;
    return () => {
      loop.stop();
      if (loopRef.current === loop) loopRef.current = null;
    };
  }, [api, token]);

  const firstStatus = useRef(true);
  useEffect(() => {
    if (firstStatus.current) {
      firstStatus.current = false;
      return;
    }
    loopRef.current?.timerStatusChanged();
  }, [timer.status]);

  return null;
}
