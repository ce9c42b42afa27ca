// The signed-in frame: guards the pages behind a sign-in, owns the settings and display-mode
// dialogs, answers the tray panel's requests and shows the page inside the desktop layout.
import { type ReactNode, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { Navigate, useNavigate } from 'react-router-dom';
import type { NavPage } from '../../core/app_state';
import { pageBridge } from '../../core/bridge';
import { visibleInMode } from '../../core/display_modes';
import { log } from '../../core/log';
import { isActiveTaskList } from '../../core/model_status';
import { useAppState, useRawAppState } from '../state/main_state';
import { rowsOf } from '../../core/sync_data';
import { AppModals } from '../editors/AppModals';
import { lazyNamed } from '../../ui';
import type { SettingsModalProps } from '../settings/SettingsModal';
import type { DisplayModeDialogProps } from '../settings/DisplayModeDialog';
import { DesktopLayout } from '../layout/DesktopLayout';
import { FrameBox, FramePage } from '../layout/FrameLayout';
import { type FrameDialogs, FrameDialogsContext } from '../layout/frame_dialogs';
import { userInitialOf } from '../layout/user_profile';
import { appRoutes, pagePath } from './app_routes';
import styles from './ProtectedShell.module.css';

export const TRAY_ACTION_EVENT = 'tray-action';

// Chunks of their own, loaded the first time they open.
const SettingsModal = lazyNamed<SettingsModalProps, 'SettingsModal'>(() => import('../settings/SettingsModal'), 'SettingsModal');
const DisplayModeDialog = lazyNamed<DisplayModeDialogProps, 'DisplayModeDialog'>(
  () => import('../settings/DisplayModeDialog'),
  'DisplayModeDialog',
);

type DisplayDialog = { open: false } | { open: true; targetMode: 'work' | 'life' | null };

/** A search result as the frame needs it: the task list it lives on and the page it opens. */
export interface SearchResultTarget {
  taskListId?: string | null;
  route?: string;
}

export function ProtectedShell({ active, children }: { active: NavPage; children?: ReactNode }) {
  const { state, actions, display } = useRawAppState();
  const filtered = useAppState().state;
  const navigate = useNavigate();
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [displayDialog, setDisplayDialog] = useState<DisplayDialog>({ open: false });
  const token = state.auth?.token ?? '';

  const [settingsUsed, setSettingsUsed] = useState(false);
  const openSettings = useCallback(() => {
    setSettingsOpen(true);
    setSettingsUsed(true);
  }, []);
  const dialogs = useMemo<FrameDialogs>(
    () => ({
      openSettings,
      openDisplayModeDialog: (targetMode) => setDisplayDialog({ open: true, targetMode }),
    }),
    [openSettings],
  );

  const closeSettings = useCallback(() => setSettingsOpen(false), []);

  const signOut = useCallback(() => {
    setSettingsOpen(false);
    actions.logout();
    navigate(appRoutes.login, { replace: true });
  }, [actions, navigate]);

  const onNavigate = useCallback(
    (id: string) => {
      actions.setNav(id as NavPage);
      navigate(pagePath(id));
    },
    [actions, navigate],
  );

  // Requests from the tray panel. Only an explicit "logout" signs out. The listener stays for
  // the sign-in and reads the current handlers, so no request falls between two listeners.
  const trayHandlers = useRef({ loadData: actions.loadData, openSettings, signOut });
  trayHandlers.current = { loadData: actions.loadData, openSettings, signOut };
  useEffect(() => {
    const bridge = pageBridge();
    if (!bridge.desktop || !token) return;
    let stop: (() => void) | null = null;
    let gone = false;
    void bridge
      .listen(TRAY_ACTION_EVENT, (payload) => {
        const run = trayHandlers.current;
        if (payload === 'sync') void run.loadData();
        else if (payload === 'settings') run.openSettings();
        else if (payload === 'logout') run.signOut();
        else log('WARN', '未知的托盘请求', { payload: typeof payload === 'string' ? payload.slice(0, 40) : typeof payload });
      })
      .then((unlisten) => {
        if (gone) unlisten();
        else stop = unlisten;
      })
      .catch((error) => log('ERROR', '托盘请求监听失败', error));
    return () => {
      gone = true;
      stop?.();
    };
  }, [token]);

  const onSearchResultSelect = useCallback(
    (result: SearchResultTarget) => {
      if (result.taskListId) actions.selectList(String(result.taskListId));
      const page: NavPage = result.route === 'view' ? 'view' : 'tasks';
      actions.setNav(page);
      navigate(appRoutes[page]);
    },
    [actions, navigate],
  );

  if (!token) return <Navigate to={appRoutes.login} replace />;

  const mode = display.preferences.mode;
  const empty =
    (active === 'jar' && !visibleInMode(display.preferences.features.jar, mode)) ||
    (active === 'tasks' && mode !== 'standard' && !rowsOf(filtered.data, 'task_lists').some((l) => isActiveTaskList(l)));
  const user = state.auth?.user;

  return (
    <FrameDialogsContext.Provider value={dialogs}>
      <FrameBox settingsOpen={settingsOpen} displayDialogOpen={displayDialog.open}>
        <DesktopLayout
          active={active}
          user={user}
          userInitial={userInitialOf(user)}
          apiBase={state.apiBase}
          data={filtered.data}
          onNavigate={onNavigate}
          onSettings={openSettings}
          onLogout={signOut}
          onSync={() => actions.loadData()}
          onSearchResultSelect={onSearchResultSelect}
        >
          {empty ? (
            <div className={styles.empty} data-empty-frame="">
              <p>暂无可显示的内容</p>
              <button type="button" className="soft-button" onClick={() => dialogs.openDisplayModeDialog(null)}>
                管理显示内容
              </button>
            </div>
          ) : (
            // Pages are rebuilt when the display mode or what it shows changes; the focus
            // page keeps its key so a running session's view is never torn down for it.
            <FramePage key={active === 'focus' ? 'focus' : display.revision} active={active}>
              {children}
            </FramePage>
          )}
        </DesktopLayout>
        <AppModals />
        {settingsUsed ? (
          <SettingsModal
            open={settingsOpen}
            user={user}
            userInitial={userInitialOf(user)}
            apiBase={state.apiBase}
            data={state.data}
            onClose={closeSettings}
            onMessage={actions.setMessage}
            onLogout={signOut}
            onRestoreArchived={actions.restoreArchivedItem}
            onRestoreDeleted={actions.restoreDeletedItem}
            onPermanentDelete={actions.permanentlyDeleteItem}
            onEmptyTrash={actions.emptyTrash}
            onCleanupExpiredTrash={actions.cleanupExpiredTrash}
          />
        ) : null}
        {displayDialog.open ? (
          <DisplayModeDialog targetMode={displayDialog.targetMode} onClose={() => setDisplayDialog({ open: false })} />
        ) : null}
      </FrameBox>
    </FrameDialogsContext.Provider>
  );
}
