// The detail pane of a normal list's selected card over the state store: events with their
// writers, goal card and popups; other card kinds from their own panes.
import { useMemo } from 'react';
import { useAppState } from '../state/main_state';
import { CountdownDetail, EventDetailPane, type CardDetailPanes, type CardDetailSelection, type EventCardData, type EventDetailActions } from '../../events';
import { rowsOf } from '../../core/sync_data';
import { activeStatus } from '../../core/model_status';
import { EventGoalAchievementCard } from '../../plans';
import { cardDetailPanes } from './card_detail_panes';

type Row = Record<string, unknown>;

/** The event writers of the pane, from the store's actions. */
export function useEventDetailActions(): EventDetailActions {
  const { actions } = useAppState();
  return useMemo<EventDetailActions>(
    () => ({
      onEventAction: (eventId, date) => actions.openRecordModal(eventId, date ?? null),
      onEditEventRecord: (eventId, recordId) => actions.openRecordModal(eventId, null, recordId),
      onDeleteEventRecord: (record) => void actions.deleteEventRecord(record as Row & { id: string }),
      onEditEvent: (event) => actions.openEventModal(String(event.id)),
      onUpdateEvent: (event) => void actions.updateFocusItem(event as Row & { id: string }),
      onArchiveEvent: (event) => void actions.updateFocusItem({ ...(event as Row & { id: string }), status: 'archived' }),
      onDeleteEvent: (event) => void actions.deleteFocusItem(event as Row & { id: string }),
      // Keyed by the stored event: a changed goal draws a fresh card.
      renderGoalCard: (card: EventCardData) => (
        <EventGoalAchievementCard key={`${String(card.event.id)}:${String(card.event.updated_at ?? '')}`} event={card.event} records={card.records} sessions={card.sessions} />
      ),
    }),
    [actions],
  );
}

export interface ConnectedEventDetailPaneProps {
  selection: CardDetailSelection;
  eventCards: readonly EventCardData[];
  onClose(): void;
  /** Opens a countdown's edit dialog, from its pane's edit button. */
  onEditCountdown?(countdown: Row & { id: string }): void;
  /** Panes of the page's own card sections, over the shared ones. */
  panes?: CardDetailPanes;
}

export function ConnectedEventDetailPane({ selection, eventCards, onClose, onEditCountdown, panes: own }: ConnectedEventDetailPaneProps) {
  const actions = useEventDetailActions();
  const { state } = useAppState();
  const countdowns = rowsOf(state.data, 'countdowns');
  const panes = useMemo<CardDetailPanes>(
    () => ({
      ...cardDetailPanes,
      ...own,
      countdown: (id, close) => {
        const countdown = countdowns.find((c) => String(c.id) === id && activeStatus(c.status));
        return countdown ? (
          <CountdownDetail key={id} countdown={{ ...countdown, id }} onClose={close} onEdit={(c) => onEditCountdown?.(c)} />
        ) : null;
      },
    }),
    [countdowns, onEditCountdown, own],
  );
  return <EventDetailPane selection={selection} eventCards={eventCards} panes={panes} onClose={onClose} {...actions} />;
}
