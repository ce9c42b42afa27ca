// What the frame shows of the signed-in user: the display name, the initial and the avatar
// picture. The avatar comes from the service's user record, so only picture addresses a
// page may load are kept: http(s), inline images and local blobs.

type User = Record<string, unknown> | null | undefined;

export const DEFAULT_USER_NAME = '卡沃zu用户';

const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '');

/** First character of the nickname, else the e-mail, else "U", upper-cased. */
export function userInitialOf(user: User): string {
  const source = text(user?.nickname) || text(user?.email) || 'U';
  return Array.from(source)[0].toUpperCase();
}

export function userDisplayName(user: User): string {
  return text(user?.nickname) || text(user?.name) || text(user?.username) || DEFAULT_USER_NAME;
}

const AVATAR_FIELDS = ['avatar', 'avatar_url', 'avatarUrl', 'profile_image_url', 'profileImageUrl', 'photo_url', 'photoUrl'];
const ABSOLUTE = /^(https?|data|blob|file):/i;
const SHOWABLE = /^(https?:|data:image\/|blob:)/i;

/** The avatar address to load, or null when there is none a page may show. */
export function userAvatarUrl(user: User, apiBase: string): string | null {
  const field = AVATAR_FIELDS.find((key) => text(user?.[key]) !== '');
  if (!field) return null;
  const value = text(user?.[field]);
  let url = value;
  if (!ABSOLUTE.test(value)) {
    try {
      url = new URL(value.replace(/^\/+/, ''), apiBase).href;
    } catch {
      url = value;
    }
  }
  return SHOWABLE.test(url) ? url : null;
}
