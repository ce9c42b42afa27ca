import { describe, expect, it } from 'vitest';
import { focusPath, jarAccountKey, pagePath } from './app_routes';

describe('page paths', () => {
  it.each([
    ['today', '/app/today'], ['stats', '/app/stats'], ['view', '/app/view'], ['focus', '/app/focus'], ['jar', '/app/jar'],
    ['records', '/app/records'], ['group', '/app/group'], ['tasks', '/app/tasks'], ['login', '/app/tasks'], ['bogus', '/app/tasks'],
  ])('navigation to %s goes to %s', (id, path) => {
    expect(pagePath(id)).toBe(path);
  });

  it.each([
    [{ todoId: 't1' }, '/app/focus?todoId=t1'],
    [{ planId: 'p 1&x=2' }, '/app/focus?planId=p+1%26x%3D2'],
    [{ eventId: 'e/1' }, '/app/focus?eventId=e%2F1'],
  ])('focus on %j opens %s', (target, path) => {
    expect(focusPath(target)).toBe(path);
    expect(Object.fromEntries(new URL(path, 'http://x').searchParams)).toEqual(target);
  });

  it.each([
    [{ id: 7, email: 'a@kavro.test' }, '7'],
    [{ id: ' ', user_id: 'u2' }, 'u2'],
    [{ userid: 'u4' }, 'u4'],
    [{ email: 'b@kavro.test' }, 'b@kavro.test'],
    [{}, 'local'],
    [null, 'local'],
  ])('the jar of %j belongs to %s', (user, key) => {
    expect(jarAccountKey(user)).toBe(key);
  });
});
