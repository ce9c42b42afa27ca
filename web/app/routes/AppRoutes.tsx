// The main window's route table: the login page and the signed-in pages inside their frame;
// every other path goes to the today page.
import { type ComponentType, Suspense } from 'react';
import { matchRoutes, Navigate, Outlet, Route, Routes, useLocation } from 'react-router-dom';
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

// The signed-in pages, each shown inside the one frame.
const PAGES: { page: NavPage; path: string; View: ComponentType }[] = [
  { page: 'today', path: appRoutes.today, View: TodayPageRoute },
  { page: 'tasks', path: appRoutes.tasks, View: TasksPageRoute },
  { page: 'stats', path: `${appRoutes.stats}/*`, View: StatsPageRoute },
  { page: 'view', path: appRoutes.view, View: ViewPageRoute },
  { page: 'focus', path: appRoutes.focus, View: FocusPageRoute },
  { page: 'jar', path: appRoutes.jar, View: JarPageRoute },
  { page: 'records', path: appRoutes.records, View: RecordsPageRoute },
  { page: 'group', path: appRoutes.group, View: GroupPageRoute },
];

/**
 * The frame around every signed-in page: one route with the pages below it, so it stays mounted
 * from page to page and keeps what is typed into its search while a chosen page loads.
 */
function SignedInFrame() {
  const location = useLocation();
  const page = matchRoutes(PAGES, location)?.[0]?.route.page ?? 'today';
  return (
    <ProtectedShell active={page}>
      <Suspense fallback={null}>
        <Outlet />
      </Suspense>
    </ProtectedShell>
  );
}

// Every path with a view of its own; anything else goes to the today page.
const PATHS: { path: string }[] = [{ path: appRoutes.login }, ...PAGES.map(({ path }) => ({ path }))];

/**
 * The path the window opens on: `pathname` when a route has it, else the today page, where the
 * catch-all route would send it. Starting there spares the first frame a render of the redirect.
 */
export function initialAppPath(pathname: string): string {
  return matchRoutes(PATHS, pathname) ? pathname : appRoutes.today;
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
        <Route path={appRoutes.login} element={<LoginRoute />} />
        <Route element={<SignedInFrame />}>
          {PAGES.map(({ path, View }) => (
            <Route key={path} path={path} element={<View />} />
          ))}
        </Route>
        <Route path="*" element={<Navigate to={appRoutes.today} replace />} />
      </Routes>
    </MainViewBox>
  );
}
