// The statistics page over the state store: the tab follows the path, and an event opens its
// detail in a drawer with the event writers of the store.
import { useEffect, useMemo, useState } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { routeStateFromPath, type StatsTab } from '../../core/app_state';
import { eventRecordsForEvent, sessionsForEvent } from '../../core/model_status';
import { rowsOf } from '../../core/sync_data';
import { EventDetailDrawer, type EventCardData } from '../../events';
import { StatsPage, statsEvents } from '../../views';
import { useAppState } from '../state/main_state';
import { appRoutes } from './app_routes';
import { useEventDetailActions } from './ConnectedEventDetailPane';

export const STATS_TAB_PATHS: Readonly<Record<StatsTab, string>> = {
  events: appRoutes.stats,
  focus: `${appRoutes.stats}/focus`,
  todos: `${appRoutes.stats}/todos`,
};

export function StatsPageRoute() {
  const { state, actions } = useAppState();
  const location = useLocation();
  const navigate = useNavigate();
  const pathTab = routeStateFromPath(location.pathname).statsTab;
  useEffect(() => {
    if (state.ui.statsTab !== pathTab) actions.setStatsTab(pathTab);
  }, [pathTab, state.ui.statsTab, actions]);
  const [openEventId, setOpenEventId] = useState<string | null>(null);
  const detailActions = useEventDetailActions();
  const events = rowsOf(state.data, 'focus_items');
  const records = rowsOf(state.data, 'event_records');
  const sessions = rowsOf(state.data, 'focus_sessions');
  // Only the open event's card is built: the drawer shows nothing else.
  const eventCards = useMemo<EventCardData[]>(() => {
    if (openEventId === null) return [];
    const event = statsEvents(events).find((e) => String(e.id) === openEventId);
    return event ? [{ event, records: eventRecordsForEvent(event.id, records), sessions: sessionsForEvent(event.id, sessions) }] : [];
  }, [openEventId, events, records, sessions]);
  const close = () => setOpenEventId(null);
  return (
    <>
      <StatsPage
        state={{ ...state, ui: { ...state.ui, statsTab: pathTab } }}
        onTabChange={(tab) => {
          actions.setStatsTab(tab);
          navigate(STATS_TAB_PATHS[tab]);
        }}
        onEventStatsDimensionChange={(d) => actions.setEventStatsDimension(d)}
        onEventStatsDateChange={(key) => actions.setEventStatsDate(key)}
        onEventDetailOpen={setOpenEventId}
      />
      {openEventId !== null && eventCards.length > 0 ? (
        <EventDetailDrawer
          eventId={openEventId}
          eventCards={eventCards}
          onClose={close}
          {...detailActions}
          onArchiveEvent={(event) => {
            close();
            detailActions.onArchiveEvent(event);
          }}
          onDeleteEvent={(event) => {
            close();
            detailActions.onDeleteEvent(event);
          }}
        />
      ) : null}
    </>
  );
}
