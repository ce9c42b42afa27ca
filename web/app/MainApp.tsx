// The main window's root: the one place where the application-wide providers wrap the
// routes, from the outside in.
import { type ReactNode, useMemo, useState } from 'react';
import { BrowserRouter } from 'react-router-dom';
import { MainStateProvider, useRawAppState } from './state/main_state';
import { runUndo, subscribeUndo } from '../core/undo';
import { FocusTimerProvider } from '../focus';
import { DesktopUpdatePrompt } from './update';
import { InterfaceGuideRoot } from './guides/InterfaceGuideRoot';
import { createMainStore, MainFocusGroupSync, mainActionsOptions, MainReflectionDraftGuard } from './main_store';
import { BoundTrayBridge } from './tray_bridge/BoundTrayBridge';
import { AppProviders } from './routes/AppProviders';
import { AppRoutes, settleInitialPath } from './routes/AppRoutes';
import { ConfirmDialogHost, FeedbackSourceContext, type FeedbackSource, GlobalFeedback, PasswordLockProvider } from '../ui';

const pageUndoFeed = { subscribe: subscribeUndo, run: runUndo };

/** The feedback layer reads the store's message and sync flag and the page's undo offer. */
function StoreFeedbackSource({ children }: { children: ReactNode }) {
  const { ui } = useRawAppState().state;
  const source = useMemo<FeedbackSource>(
    () => ({ ui: { message: ui.message, syncing: ui.syncing }, undo: pageUndoFeed }),
    [ui.message, ui.syncing],
  );
  return <FeedbackSourceContext.Provider value={source}>{children}</FeedbackSourceContext.Provider>;
}

export function App() {
  // Before the router below first reads the location.
  useState(() => settleInitialPath());
  return (
    <AppProviders>
      <PasswordLockProvider>
        <MainStateProvider store={createMainStore} actionsOptions={mainActionsOptions}>
          <StoreFeedbackSource>
            <FocusTimerProvider>
              <BrowserRouter>
                <InterfaceGuideRoot>
                  <AppRoutes />
                  <BoundTrayBridge />
                  <MainFocusGroupSync />
                  <MainReflectionDraftGuard />
                </InterfaceGuideRoot>
              </BrowserRouter>
            </FocusTimerProvider>
            <DesktopUpdatePrompt />
            <GlobalFeedback />
            <ConfirmDialogHost />
          </StoreFeedbackSource>
        </MainStateProvider>
      </PasswordLockProvider>
    </AppProviders>
  );
}
