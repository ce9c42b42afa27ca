// Lengths of user text counted in characters (code points), never UTF-16 units or bytes,
// so that an emoji counts once against a name or journal limit.

export function charCount(text: string): number {
  let n = 0;
  for (const _ of text) n += 1;
  return n;
}

/** The first `max` characters of the text. */
export function cutChars(text: string, max: number): string {
  if (text.length <= max) return text;
  return Array.from(text).slice(0, max).join('');
}
