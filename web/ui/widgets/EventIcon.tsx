// Draws the icon of an event, list or plan: an icon-set key ("mdi:sleep") as the
// registered vector, an emoji key ("emoji:🍵") or any other text as text.
import { Icon } from './OfflineIcon';
import { registerOwnIcons } from '../icons/offline_icons';
import { canonicalEmoji, isCollectionIconKey } from '../icons/icon_keys';

export const PLAN_ICON_KEY = 'mdi:bullseye';
/** Stored values may carry this framework marker before the collection prefix. */
export const ICON_FRAMEWORK_MARKER = 'iconify:';

// Our own vectors (bubble tea among them) are there even without the full collection.
registerOwnIcons();

/** The value to draw: trimmed, without the framework marker, or the fallback when empty. */
export function normalizeEventIcon(icon: string | null | undefined, fallback: string): string {
  let value = (icon ?? '').trim();
  if (value.startsWith(ICON_FRAMEWORK_MARKER)) value = value.slice(ICON_FRAMEWORK_MARKER.length).trim();
  return value || fallback;
}

export interface EventIconProps {
  icon?: string | null;
  fallback?: string;
  className?: string;
}

export function EventIcon({ icon, fallback = '📌', className }: EventIconProps) {
  const value = normalizeEventIcon(icon, fallback);
  if (isCollectionIconKey(value)) {
    return <Icon icon={value} className={className} data-event-icon={value} aria-hidden="true" />;
  }
  // Emoji stored without the joiner of a gendered sequence are drawn as the one glyph they mean.
  const text = canonicalEmoji(value.startsWith('emoji:') ? value.slice('emoji:'.length) || fallback : value);
  return (
    <span className={className} data-event-icon={value} aria-hidden="true">
      {text}
    </span>
  );
}

export function PlanIcon({ className }: { className?: string }) {
  return <EventIcon icon={PLAN_ICON_KEY} className={className} />;
}
