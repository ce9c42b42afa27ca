import { describe, expect, it } from 'vitest';
import { DEFAULT_USER_NAME, userAvatarUrl, userDisplayName, userInitialOf } from './user_profile';

const BASE = 'http://127.0.0.1:8787/';

describe('the user as the frame shows it', () => {
  it.each([
    [{ nickname: ' ada ', name: 'Ada L', email: 'x@kavro.test' }, 'ada', 'A'],
    [{ name: 'Grace', email: 'grace@kavro.test' }, 'Grace', 'G'],
    [{ username: 'linus', email: 'ľubo@kavro.test' }, 'linus', 'Ľ'],
    [{ nickname: '  ', email: '  ' }, DEFAULT_USER_NAME, 'U'],
    [{ nickname: '😀星' }, '😀星', '😀'],
    [null, DEFAULT_USER_NAME, 'U'],
  ])('%j: name %s, initial %s', (user, name, initial) => {
    expect(userDisplayName(user)).toBe(name);
    expect(userInitialOf(user)).toBe(initial);
  });

  it.each([
    ['absolute https kept', { avatar: ' https://cdn.kavro.test/a.png ' }, 'https://cdn.kavro.test/a.png'],
    ['scheme in any case', { avatar_url: 'HTTP://cdn.kavro.test/a.png' }, 'HTTP://cdn.kavro.test/a.png'],
    ['inline image', { avatarUrl: 'data:image/png;base64,AAAA' }, 'data:image/png;base64,AAAA'],
    ['blob', { photo_url: 'blob:kavro://localhost/1234' }, 'blob:kavro://localhost/1234'],
    ['relative with a leading slash joins the service base', { profile_image_url: '/uploads/a.png' }, `${BASE}uploads/a.png`],
    ['leading slashes are not a host', { profileImageUrl: '//evil.test/a.png' }, `${BASE}evil.test/a.png`],
    ['first present field wins', { avatar: '', avatar_url: '  ', photoUrl: 'p.png' }, `${BASE}p.png`],
    ['a data text that is no image is dropped', { avatar: 'data:text/html,<script>1</script>' }, null],
    ['a local file is dropped', { avatar: 'file:///etc/passwd' }, null],
    ['script addresses are dropped', { avatar: 'javascript:alert(1)' }, null],
    ['no avatar field', { nickname: 'x' }, null],
  ])('%s', (_name, user, expected) => {
    expect(userAvatarUrl(user, BASE)).toBe(expected);
  });

  it('a base that cannot be resolved against leaves the relative path, which is not shown', () => {
    expect(userAvatarUrl({ avatar: 'a.png' }, 'not a url')).toBeNull();
  });
});
