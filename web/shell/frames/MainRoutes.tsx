// The main window's routes until the full route table lands: "/login" while nobody is
// signed in, the (empty) main frame otherwise.
import { Navigate, Route, Routes } from 'react-router-dom';
import { useRawAppState } from '../../core/state/AppStateProvider';
import { LOGIN_PATH } from '../widgets/GlobalFeedback';
import { LoginRoute } from '../login/LoginRoute';
import { MainFrame } from './EmptyFrames';

export function MainRoutes() {
  const { state, actions } = useRawAppState();
  const signedIn = Boolean(state.auth?.token);
  return (
    <Routes>
      <Route path={LOGIN_PATH} element={signedIn ? <Navigate to="/" replace /> : <LoginRoute />} />
      <Route path="*" element={signedIn ? <MainFrame onSignOut={actions.logout} /> : <Navigate to={LOGIN_PATH} replace />} />
    </Routes>
  );
}
