// The main window's route table: the login page and the signed-in pages; every other path
// goes to the today page.
import { type ReactNode, Suspense } from 'react';
import { Navigate, Route, Routes } from 'react-router-dom';
import type { NavPage } from '../../core/app_state';
import { useRawAppState } from '../../core/state/AppStateProvider';
import { PendingPage } from '../frames/EmptyFrames';
import { lazyNamed } from '../lazy_named';
import { LoginRoute as LoginView } from '../login/LoginRoute';
import { appRoutes, PAGE_TITLES } from './app_routes';
import { ProtectedShell } from './ProtectedShell';

// The pages that exist are chunks of their own, loaded when first shown.
const TasksPageRoute = lazyNamed(() => import('./TasksPageRoute'), 'TasksPageRoute');
const FocusPageRoute = lazyNamed(() => import('../../focus/page/FocusRoute'), 'FocusRoute');

/** The login view at "/login"; a window already signed in goes to the today page. */
export function LoginRoute() {
  const { state } = useRawAppState();
  if (state.auth?.token) return <Navigate to={appRoutes.today} replace />;
  return <LoginView />;
}

/** A signed-in page: the frame with the page's view (an empty page until that view lands). */
function PageRoute({ page, children }: { page: NavPage; children?: ReactNode }) {
  return (
    <ProtectedShell active={page}>
      <Suspense fallback={null}>{children ?? <PendingPage title={PAGE_TITLES[page]} />}</Suspense>
    </ProtectedShell>
  );
}

export const TodayRoute = () => <PageRoute page="today" />;
export const TasksRoute = () => (
  <PageRoute page="tasks">
    <TasksPageRoute />
  </PageRoute>
);
export const StatsRoute = () => <PageRoute page="stats" />;
export const ViewRoute = () => <PageRoute page="view" />;
export const FocusRoute = () => (
  <PageRoute page="focus">
    <FocusPageRoute />
  </PageRoute>
);
export const JarRoute = () => <PageRoute page="jar" />;
export const RecordsRoute = () => <PageRoute page="records" />;
export const GroupRoute = () => <PageRoute page="group" />;

export function AppRoutes() {
  return (
    <div className="app-root" data-window-kind="main" style={{ height: '100%' }}>
      <Routes>
        <Route path={appRoutes.login} element={<LoginRoute />} />
        <Route path={appRoutes.today} element={<TodayRoute />} />
        <Route path={appRoutes.tasks} element={<TasksRoute />} />
        <Route path={`${appRoutes.stats}/*`} element={<StatsRoute />} />
        <Route path={appRoutes.view} element={<ViewRoute />} />
        <Route path={appRoutes.focus} element={<FocusRoute />} />
        <Route path={appRoutes.jar} element={<JarRoute />} />
        <Route path={appRoutes.records} element={<RecordsRoute />} />
        <Route path={appRoutes.group} element={<GroupRoute />} />
        <Route path="*" element={<Navigate to={appRoutes.today} replace />} />
      </Routes>
    </div>
  );
}
