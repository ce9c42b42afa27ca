// `AppStateProvider`: puts the main window's `AppStore` into React. Two contexts: the raw state
// (what actions derive from) and, inside it, the state as the display mode shows it. The actions
// are the window's own (composed from the domains' writers above the core): `A` is their type.
import { createContext, type ReactNode, useContext, useEffect, useMemo, useState, useSyncExternalStore } from 'react';
import type { KavroApi } from '../api_client';
import { type AppState, accountOf } from '../app_state';
import { AppStore, type AppStoreOptions } from '../app_store';
import { pageBridge } from '../bridge';
import { filterDisplayData } from '../display_modes';
import { rowsOf } from '../sync_data';
import { type DisplayModeHandle, useDisplayMode } from './useDisplayMode';

export interface AppStateValue<A = unknown> {
  state: AppState;
  api: KavroApi;
  actions: A;
  display: DisplayModeHandle;
}

export const RawAppStateContext = createContext<AppStateValue | null>(null);
export const AppStateContext = createContext<AppStateValue | null>(null);

/** The page's store on the page's bridge and path; the main window adds the feature hooks. */
export function createPageStore(options: Partial<AppStoreOptions> = {}): AppStore {
  return new AppStore({ bridge: pageBridge(), path: typeof window === 'undefined' ? '' : window.location.pathname, ...options });
}

export interface AppStateProviderProps<A> {
  children?: ReactNode;
  /** The store to hold; the page's own store when absent. Read once, at mount. */
  store?: AppStore | (() => AppStore);
  /** Builds the actions over the store, once, at mount; none when absent. */
  actions?: (store: AppStore) => A;
}

export function AppStateProvider<A = unknown>({ children, store: given, actions: createActions }: AppStateProviderProps<A>) {
  const [store] = useState(() => (typeof given === 'function' ? given() : given) ?? createPageStore());
  const [actions] = useState(() => createActions?.(store));
  const state = useSyncExternalStore(store.subscribe, store.getState);
  useEffect(() => {
    store.start();
    return () => store.dispose();
  }, [store]);
  const display = useDisplayMode(accountOf(state), store.bridgeStorage());
  const raw = useMemo<AppStateValue<A | undefined>>(() => ({ state, api: store.api, actions, display }), [state, store, actions, display]);
  const filtered = useMemo<AppStateValue<A | undefined>>(() => {
    const data = filterDisplayData(state.data, display.preferences);
    if (data === state.data) return raw;
    const has = (key: 'task_lists' | 'focus_items', id: string | null) =>
      id !== null && rowsOf(data, key).some((row) => String(row.id) === String(id));
    const ui = {
      ...state.ui,
      selectedTaskListId: has('task_lists', state.ui.selectedTaskListId) ? state.ui.selectedTaskListId : null,
      selectedEventId: has('focus_items', state.ui.selectedEventId) ? state.ui.selectedEventId : null,
    };
    return { ...raw, state: { ...state, data, ui } };
  }, [raw, state, display.preferences]);
  return (
    <RawAppStateContext.Provider value={raw}>
      <AppStateContext.Provider value={filtered}>
        {children}
      </AppStateContext.Provider>
    </RawAppStateContext.Provider>
  );
}

// `A` is the type of the actions the window's provider was given; the window's own hooks name it.
export function useAppState<A = unknown>(): AppStateValue<A> {
  const value = useContext(AppStateContext);
  if (!value) throw new Error('useAppState must be used inside AppStateProvider');
  return value as AppStateValue<A>;
}

export function useRawAppState<A = unknown>(): AppStateValue<A> {
  const value = useContext(RawAppStateContext);
  if (!value) throw new Error('useRawAppState must be used inside AppStateProvider');
  return value as AppStateValue<A>;
}

export function useOptionalAppState<A = unknown>(): AppStateValue<A> | null {
  return useContext(AppStateContext) as AppStateValue<A> | null;
}
