// The main window's state in React: the data core's provider with this window's action set, the
// todo questions those actions ask, and the state hooks typed with that action set.
import { type ReactNode, useState } from 'react';
import type { AppStore } from '../../core/app_store';
import {
  AppStateProvider, type AppStateValue, useAppState as useStoreState, useRawAppState as useRawStoreState,
} from '../../core/state/AppStateProvider';
import { TodoDialogController, TodoDialogHost } from '../../todos';
import { type ActionsOptions, type AppStateActions, createAppStateActions } from '../actions/app_actions';

export type MainStateValue = AppStateValue<AppStateActions>;

export interface MainStateProviderProps {
  children?: ReactNode;
  /** The store to hold; the page's own store when absent. Read once, at mount. */
  store?: AppStore | (() => AppStore);
  actionsOptions?: ActionsOptions;
}

export function MainStateProvider({ children, store, actionsOptions }: MainStateProviderProps) {
  const [dialogs] = useState(() => actionsOptions?.todoDialogs ?? new TodoDialogController());
  const [actions] = useState(() => (given: AppStore) => createAppStateActions(given, { ...actionsOptions, todoDialogs: dialogs }));
  return (
    <AppStateProvider store={store} actions={actions}>
      {children}
      <TodoDialogHost controller={dialogs} />
    </AppStateProvider>
  );
}

/** The state as the display mode shows it, with the main window's actions. */
export const useAppState = (): MainStateValue => useStoreState<AppStateActions>();

/** All of the state, with the main window's actions. */
export const useRawAppState = (): MainStateValue => useRawStoreState<AppStateActions>();
