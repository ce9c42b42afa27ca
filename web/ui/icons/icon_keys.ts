// Icon keys as lists and events store them: "emoji:" and an emoji, or a collection key such as
// "mdi:target". Other clients also store a bare emoji or text, shown unchanged.

export const EMOJI_KEY_PREFIX = 'emoji:';

const text = (key: unknown) => (typeof key === 'string' ? key : key === null || key === undefined ? '' : String(key));

export function isEmojiIconKey(key: unknown): boolean {
  return text(key).startsWith(EMOJI_KEY_PREFIX);
}

export function emojiIconValue(key: unknown): string {
  const value = text(key);
  return value.startsWith(EMOJI_KEY_PREFIX) ? value.slice(EMOJI_KEY_PREFIX.length) : value;
}

export function isCollectionIconKey(key: unknown): boolean {
  const trimmed = text(key).trim();
  return trimmed.includes(':') && !isEmojiIconKey(trimmed);
}

/** What an icon key shows (and what the event writer stores): the emoji of an emoji key, else the trimmed key. */
export function iconDisplayValue(key: unknown): string {
  const trimmed = text(key).trim();
  return isEmojiIconKey(trimmed) ? emojiIconValue(trimmed).trim() : trimmed;
}

// A person emoji followed by a gender sign is one glyph only with U+200D between them. Some
// clients store the sequence without it; this joins it again, so both read as the same icon.
const UNJOINED_GENDER = /(\p{Extended_Pictographic}\uFE0F?\p{Emoji_Modifier}?)(?<![\u2640\u2642]\uFE0F?)(?=[\u2640\u2642])/gu;

export function canonicalEmoji(value: string): string {
  return value.replace(UNJOINED_GENDER, '$1\u200D');
}

/** The key with its emoji in the joined form; other keys trimmed. */
export function canonicalIconKey(key: unknown): string {
  const trimmed = text(key).trim();
  return isEmojiIconKey(trimmed) ? `${EMOJI_KEY_PREFIX}${canonicalEmoji(emojiIconValue(trimmed))}` : trimmed;
}

export function sameIconKey(a: unknown, b: unknown): boolean {
  return canonicalIconKey(a) === canonicalIconKey(b);
}
