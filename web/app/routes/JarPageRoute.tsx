// The jar page fed from the main window's store: all focus sessions (the jar is the account's,
// not the display mode's), the effort account and its actions, and the focus rules it shows.
import { useMemo } from 'react';
import { useNavigate } from 'react-router-dom';
import { useRawAppState } from '../state/main_state';
import { rowsOf } from '../../core/sync_data';
import { effortAssets, FruitJarPage, type JarFocusRules } from '../../rewards';
import { focusSessionDetails, isCountedFocusSession } from '../../focus';
import { appRoutes, jarAccountKey } from './app_routes';

const focusRules: JarFocusRules = {
  isCounted: (session) => isCountedFocusSession(session),
  notes: (session) => focusSessionDetails(session).notes,
};

export function JarPageRoute() {
  const { state, api, actions } = useRawAppState();
  const navigate = useNavigate();
  const assets = useMemo(() => effortAssets(state.data), [state.data]);
  return (
    <FruitJarPage
      sessions={rowsOf(state.data, 'focus_sessions')}
      accountKey={jarAccountKey(state.auth?.user as Record<string, unknown> | null | undefined)}
      onOpenFocus={() => navigate(appRoutes.focus)}
      assets={assets}
      data={state.data}
      onRefreshAssets={() => actions.refreshEffortAssets()}
      onRedeemSkin={(type, id) => actions.redeemSkin(type, id)}
      onEquipSkin={(type, id) => actions.equipSkin(type, id)}
      focusRules={focusRules}
      showMessage={(text) => actions.setMessage(text)}
      catalogApi={api}
      apiBase={state.apiBase}
      token={state.auth?.token ?? null}
    />
  );
}
