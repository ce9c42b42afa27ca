// The main window's route table: the login page and the signed-in pages; every other path
// goes to the today page.
import { type ReactNode, Suspense } from 'react';
import { matchRoutes, Navigate, Route, Routes } from 'react-router-dom';
import type { NavPage } from '../../core/app_state';
import { useRawAppState } from '../state/main_state';
import { lazyNamed } from '../../ui';
import { LoginRoute as LoginView } from '../login/LoginRoute';
import { appRoutes } from './app_routes';
import { MainViewBox } from '../layout/FrameLayout';
import { ProtectedShell } from './ProtectedShell';

// The pages that exist are chunks of their own, loaded when first shown.
const TasksPageRoute = lazyNamed(() => import('./TasksPageRoute'), 'TasksPageRoute');
const FocusPageRoute = lazyNamed(() => import('./FocusRoute'), 'FocusRoute');
const RecordsPageRoute = lazyNamed(() => import('./RecordsPageRoute'), 'RecordsPageRoute');
const JarPageRoute = lazyNamed(() => import('./JarPageRoute'), 'JarPageRoute');
const StatsPageRoute = lazyNamed(() => import('./StatsPageRoute'), 'StatsPageRoute');
const GroupPageRoute = lazyNamed(() => import('./GroupPageRoute'), 'GroupPageRoute');
const TodayPageRoute = lazyNamed(() => import('./TodayPageRoute'), 'TodayPageRoute');
const ViewPageRoute = lazyNamed(() => import('./ViewPageRoute'), 'ViewPageRoute');

/** The login view at "/login"; a window already signed in goes to the today page. */
export function LoginRoute() {
  const { state } = useRawAppState();
  if (state.auth?.token) return <Navigate to={appRoutes.today} replace />;
  return <LoginView />;
}

/** A signed-in page: the frame with the page's view (an empty page until that view lands). */
function PageRoute({ page, children }: { page: NavPage; children: ReactNode }) {
  return (
    <ProtectedShell active={page}>
      <Suspense fallback={null}>{children}</Suspense>
    </ProtectedShell>
  );
}

export const TodayRoute = () => (
  <PageRoute page="today">
    <TodayPageRoute />
  </PageRoute>
);
export const TasksRoute = () => (
  <PageRoute page="tasks">
    <TasksPageRoute />
  </PageRoute>
);
export const StatsRoute = () => (
  <PageRoute page="stats">
    <StatsPageRoute />
  </PageRoute>
);
export const ViewRoute = () => (
  <PageRoute page="view">
    <ViewPageRoute />
  </PageRoute>
);
export const FocusRoute = () => (
  <PageRoute page="focus">
    <FocusPageRoute />
  </PageRoute>
);
export const JarRoute = () => (
  <PageRoute page="jar">
    <JarPageRoute />
  </PageRoute>
);
export const RecordsRoute = () => (
  <PageRoute page="records">
    <RecordsPageRoute />
  </PageRoute>
);
export const GroupRoute = () => (
  <PageRoute page="group">
    <GroupPageRoute />
  </PageRoute>
);

// Every path with a view of its own; anything else goes to the today page.
const ROUTES: readonly { path: string; View: () => ReactNode }[] = [
  { path: appRoutes.login, View: LoginRoute },
  { path: appRoutes.today, View: TodayRoute },
  { path: appRoutes.tasks, View: TasksRoute },
  { path: `${appRoutes.stats}/*`, View: StatsRoute },
  { path: appRoutes.view, View: ViewRoute },
  { path: appRoutes.focus, View: FocusRoute },
  { path: appRoutes.jar, View: JarRoute },
  { path: appRoutes.records, View: RecordsRoute },
  { path: appRoutes.group, View: GroupRoute },
];

/**
 * The path the window opens on: `pathname` when a route has it, else the today page, where the
 * catch-all route would send it. Starting there spares the first frame a render of the redirect.
 */
export function initialAppPath(pathname: string): string {
  return matchRoutes(ROUTES.map(({ path }) => ({ path })), pathname) ? pathname : appRoutes.today;
}

/** Puts the window on the path it opens on, before the router first reads the location. */
export function settleInitialPath(win: Window = window): void {
  const path = initialAppPath(win.location.pathname);
  if (path !== win.location.pathname) win.history.replaceState(win.history.state, '', path);
}

export function AppRoutes() {
  return (
    <MainViewBox>
      <Routes>
        {ROUTES.map(({ path, View }) => (
          <Route key={path} path={path} element={<View />} />
        ))}
        <Route path="*" element={<Navigate to={appRoutes.today} replace />} />
      </Routes>
    </MainViewBox>
  );
}
