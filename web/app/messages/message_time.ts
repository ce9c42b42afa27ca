// Times of the message centre: the service writes "YYYY-MM-DD HH:MM:SS"; the centre shows
// "MM/DD HH:mm", with the year in front when it is not this year.
const pad = (n: number) => String(n).padStart(2, '0');

export function formatTime(text: unknown, now = new Date()): string {
  const value = text === null || text === undefined ? '' : String(text);
  const date = new Date(value.replace(' ', 'T'));
  if (!value || Number.isNaN(date.getTime())) return value;
  const day = `${pad(date.getMonth() + 1)}/${pad(date.getDate())} ${pad(date.getHours())}:${pad(date.getMinutes())}`;
  return date.getFullYear() === now.getFullYear() ? day : `${date.getFullYear()}/${day}`;
}

/** The badge text of an unread count: none for 0, "99+" above 99. */
export function unreadBadge(total: number): string {
  if (!Number.isFinite(total) || total <= 0) return '';
  return total > 99 ? '99+' : String(Math.floor(total));
}
