// The detail of the selected card of a normal list, the today page or the statistics: an event's
// own detail, or the pane of another card kind that its screen supplies.
import type { ReactNode } from 'react';
import { DetailDrawer } from '../ui';
import { EventDetail, type EventCardData, type EventDetailActions } from './EventDetail';

export type CardDetailKind = 'event' | 'countdown' | 'water' | 'weight' | 'sleep' | 'period' | 'ledger';

export interface CardDetailSelection {
  kind: CardDetailKind | string;
  id: string;
}

/** Draws the pane of one card kind for the selected id; nothing when no card of that kind has it. */
export type CardDetailRenderer = (id: string, onClose: () => void) => ReactNode;

/** The panes of the card kinds other than events, from the screens that draw those cards. */
export type CardDetailPanes = Partial<Record<Exclude<CardDetailKind, 'event'>, CardDetailRenderer>>;

export interface EventDetailPaneProps extends EventDetailActions {
  selection: CardDetailSelection;
  eventCards: readonly EventCardData[];
  panes?: CardDetailPanes;
  onClose(): void;
  now?: number;
}

export function EventDetailPane({ selection, eventCards, panes = {}, onClose, ...rest }: EventDetailPaneProps) {
  if (selection.kind === 'event') {
    const card = eventCards.find((c) => String(c.event.id) === selection.id);
    // Keyed by the event: another event opens with fresh tabs and no popup of the one before.
    return card ? <EventDetail key={selection.id} card={card} onClose={onClose} {...rest} /> : null;
  }
  const render = panes[selection.kind as keyof CardDetailPanes];
  return render ? <>{render(selection.id, onClose)}</> : null;
}

export interface EventDetailDrawerProps extends EventDetailActions {
  eventId: string;
  eventCards: readonly EventCardData[];
  onClose(): void;
  now?: number;
}

/** An event's detail in a modal drawer, for screens without a pane column. */
export function EventDetailDrawer({ eventId, onClose, ...rest }: EventDetailDrawerProps) {
  return (
    <DetailDrawer label="事件详情" onClose={onClose}>
      <EventDetailPane selection={{ kind: 'event', id: eventId }} onClose={onClose} {...rest} />
    </DetailDrawer>
  );
}
