// The focus room page fed from the main window's store: the signed-in API client and token, the
// message bar, and the way to the focus page.
import { useNavigate } from 'react-router-dom';
import { FocusGroupPage } from '../../rooms';
import { useRawAppState } from '../state/main_state';
import { appRoutes } from './app_routes';

export function GroupPageRoute() {
  const { state, api, actions } = useRawAppState();
  const navigate = useNavigate();
  const token = state.auth?.token;
  if (!token) return null;
  return (
    <FocusGroupPage
      key={token}
      api={api}
      token={token}
      showMessage={(text) => actions.setMessage(text)}
      onStartFocus={() => navigate(appRoutes.focus)}
    />
  );
}
