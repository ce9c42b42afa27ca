// The glyph of an event card's action button: one of our own fixed drawings, never anything
// from the event's data, so it is set as markup only when it is one of them.
import { EVENT_ACTION_ICONS } from './event_action';

const KNOWN = new Set<string>(Object.values(EVENT_ACTION_ICONS));

export function EventActionGlyph({ markup, className }: { markup: string; className?: string }) {
  if (!KNOWN.has(markup)) return null;
  return <span className={className} aria-hidden="true" dangerouslySetInnerHTML={{ __html: markup }} />;
}
