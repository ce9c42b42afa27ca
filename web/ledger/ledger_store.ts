// What the ledger screens take from the state store: the data, the service client and the
// signed-in account for picture uploads, the generic save and the message line.
import { useMemo } from 'react';
import type { KavroApi } from '../core/api_client';
import type { EntityPatch } from '../core/patch_stamp';
import { useAppState } from '../core/state/AppStateProvider';
import type { SyncData } from '../core/sync_data';

export interface LedgerActions {
  saveEntities(patch: EntityPatch, message?: string): Promise<boolean>;
  setMessage(text: string): void;
}

export interface LedgerStore {
  data: SyncData;
  api: KavroApi;
  token: string | null;
  save: LedgerActions['saveEntities'];
  message(text: string): void;
}

export function useLedgerStore(): LedgerStore {
  const { state, api, actions } = useAppState<LedgerActions>();
  const token = state.auth?.token ?? null;
  return useMemo(
    () => ({ data: state.data, api, token, save: actions.saveEntities, message: actions.setMessage }),
    [state.data, api, token, actions],
  );
}
