// The main window's state store with the feature hooks the data core leaves open: fruit sync and
// the craft catalogue after each sync run, the fruit boxes bound to the account, the effort record
// of a completed focus session, and the focus-room presence loop.
import type { ActionsOptions } from './actions/app_actions';
import type { AppStore, FruitSync } from '../core/app_store';
import type { SyncRow } from '../core/sync_data';
import { createPageStore } from '../core/state/AppStateProvider';
import { useRawAppState } from './state/main_state';
import { refreshSyncedSettings } from '../core/synced_settings';
import { useEffect, useRef } from 'react';
import { pageBridge } from '../core/bridge';
import { useSharedFocusTimer, writeReflectionDraft } from '../focus';
import { bindFruitBoxUser, refreshCraftCatalog, settleCompletedEffort, syncFruitCollections } from '../rewards';
import { FocusGroupSync } from '../rooms';
import { askConfirm } from '../ui';

export const fruitRewardsSync: FruitSync = {
  sync: (api, token, account, mode, isCurrent) => syncFruitCollections(api, token, account, mode, isCurrent),
  refreshCatalogue: async (api) => {
    await refreshCraftCatalog(api);
  },
  bindAccount: (account) => bindFruitBoxUser(account),
};

export const mainActionsOptions: ActionsOptions = {
  effort: {
    settleCompletedEffort: (data, session, now) => settleCompletedEffort(data, session, now).record as SyncRow | null,
  },
};

export function createMainStore(): AppStore {
  return createPageStore({ fruit: fruitRewardsSync, confirm: (text) => askConfirm(text) });
}

/** The presence loop of the signed-in account, on the main window's timer. */
export function MainFocusGroupSync() {
  const { state, api } = useRawAppState();
  const timer = useSharedFocusTimer();
  const token = state.auth?.token ?? null;
  return (
    <FocusGroupSync
      api={api}
      token={token}
      timer={timer.state}
      flushOutbox={() => (token ? api.uploadSync(token, {}) : Promise.resolve())}
      refreshSyncedSettings={() => (token ? refreshSyncedSettings(api, token) : Promise.resolve())}
    />
  );
}

/** The unsaved focus reflection belongs to the account: a sign-out removes it from the device. */
export function MainReflectionDraftGuard() {
  const token = useRawAppState().state.auth?.token ?? null;
  const previous = useRef(token);
  useEffect(() => {
    if (previous.current && !token) writeReflectionDraft('', pageBridge().storage);
    previous.current = token;
  }, [token]);
  return null;
}
