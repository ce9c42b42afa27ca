// The guides around the main window's routes: the page and account they run for, and the way
// they move the window to a guide's page.
import { type ReactNode, useCallback, useState } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { userStorageId } from '../../core/account';
import type { NavPage } from '../../core/app_state';
import { pageStorage } from '../../ui';
import { useRawAppState } from '../state/main_state';
import { appRoutes, pagePath, type PageId } from '../routes/app_routes';
import { InterfaceGuideProvider } from './InterfaceGuideProvider';
import { GuideProgressStore } from './interface_guides';

/** The page id of a path: the route whose path it is or lies under; none for the login page and others. */
export function guidePageOf(pathname: string): string | null {
  for (const [id, path] of Object.entries(appRoutes) as [PageId, string][]) {
    if (id === 'login') continue;
    if (pathname === path || pathname.startsWith(`${path}/`)) return id;
  }
  return null;
}

export function InterfaceGuideRoot({ children }: { children?: ReactNode }) {
  const { state, actions } = useRawAppState();
  const location = useLocation();
  const navigate = useNavigate();
  // Progress this window wrote stays known across account switches while the window lives.
  const [store] = useState(() => new GuideProgressStore(pageStorage));
  const accountKey = state.auth?.token ? userStorageId(state.auth.user) || null : null;
  const onNavigate = useCallback(
    (page: string) => {
      actions.setNav(page as NavPage);
      navigate(pagePath(page));
    },
    [actions, navigate],
  );
  return (
    <InterfaceGuideProvider
      key={accountKey ?? ''}
      accountKey={accountKey}
      page={guidePageOf(location.pathname)}
      ready={Boolean(state.auth?.token) && !state.ui.loading}
      onNavigate={onNavigate}
      store={store}
    >
      {children}
    </InterfaceGuideProvider>
  );
}
