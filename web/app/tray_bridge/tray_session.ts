// The check a focus session sent by the tray panel passes before the main window saves it: the
// event travels to every window and may come again, and its payload is outside input.
import { MIN_SESSION_SECONDS } from '../../focus';

type Row = Record<string, unknown>;

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[1-8][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/i;


interface SessionContext {
  focusItems: readonly Row[];
  focusSessions: readonly Row[];
}

const finite = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
const text = (value: unknown) => (typeof value === 'string' ? value : '');

/**
 * The row to save, or null: it needs a UUID not yet saved or handled, an existing focus item as its
 * target, at least a minute of focus, a start before its end and the status "normal".
 */
export function acceptedTraySession(row: Row, context: SessionContext, handled: ReadonlySet<string>): Row | null {
  const id = text(row.id);
  if (!UUID.test(id) || handled.has(id) || context.focusSessions.some((s) => String(s.id) === id)) return null;
  const target = text(row.entity_id) || text(row.focus_item_id);
  if (!target || !context.focusItems.some((item) => String(item.id) === target)) return null;
  if (row.entity_type !== undefined && row.entity_type !== 'event_item') return null;
  if (!finite(row.duration) || row.duration < MIN_SESSION_SECONDS) return null;
  if (!finite(row.start_time) || !finite(row.end_time) || !(row.start_time < row.end_time)) return null;
  if (row.status !== 'normal') return null;
  return {
    id,
    focus_item_id: target,
    entity_id: target,
    entity_type: 'event_item',
    focus_item_name: text(row.focus_item_name),
    start_time: row.start_time,
    end_time: row.end_time,
    duration: Math.round(row.duration),
    mood: null,
    reflection: null,
    status: 'normal',
  };
}
