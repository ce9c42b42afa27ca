import { describe, expect, it } from 'vitest';
import { diagnosticId, idKey, safeLogMessage, sensitiveKey } from './redaction';

describe('safeLogMessage text rules', () => {
  it.each([
    ['bearer token', 'sending Bearer abc.def-123 now', 'sending Bearer [已隐藏] now'],
    ['header with bearer: both hidden', 'Authorization: Bearer abc123', 'Authorization: [已隐藏] [已隐藏]'],
    ['query key', 'url?token=xyz&x=1', 'url?token=[已隐藏]&x=1'],
    ['quoted key value', `{bad json "password": "hunter2", x`, `{bad json "password": [已隐藏], x`],
    ['single-quoted value', "content='secret words here'", 'content=[已隐藏]'],
    ['upper-case key', 'REFRESH_TOKEN=r1', 'REFRESH_TOKEN=[已隐藏]'],
    ['sql insert', 'failed: INSERT  INTO notes VALUES (1)', 'failed: [已隐藏 SQL 数据]'],
    ['sql update', 'update todos set name = 1', '[已隐藏 SQL 数据]'],
    ['signed web token', 'jwt eyJhbGciOi.eyJzdWIi.sig_nature-x', 'jwt [已隐藏]'],
    ['e-mail', 'user a.b@example.com signed in', 'user [已隐藏邮箱] signed in'],
    ['account id from e-mail: only the address goes', 'email:x@y.cn', 'email:[已隐藏邮箱]'],
    ['e-mail inside a stack line', 'Error: 发送到 a.b@example.com 失败\n    at send (app.js:12:3)', 'Error: 发送到 [已隐藏邮箱] 失败\n    at send (app.js:12:3)'],
    ['sign-in code', 'verify code=483920 for x', 'verify code=[已隐藏] for x'],
    ['verification code in JSON text', '{"verification_code": "483920", "n": 1', '{"verification_code": [已隐藏], "n": 1'],
    ['one-time password', 'otp: 123456', 'otp: [已隐藏]'],
    ['invitation code', 'join inviteCode=AB12CD', 'join inviteCode=[已隐藏]'],
    ['signature and api key', 'signature=9f8e api_key=k-1', 'signature=[已隐藏] api_key=[已隐藏]'],
    ['short passwords and credentials', 'pwd=1 passwd=2 credential=3 auth=4', 'pwd=[已隐藏] passwd=[已隐藏] credential=[已隐藏] auth=[已隐藏]'],
    ['a status code is no secret', 'statusCode=500 errorCode=E1', 'statusCode=500 errorCode=E1'],
    ['signed object address', 'GET https://files.test/a/b.png?X-Amz-Expires=60&X-Amz-Signature=9f8e done', 'GET https://files.test/a/b.png?[已隐藏] done'],
    ['plain address keeps its query', 'GET https://files.test/a.png?w=200 done', 'GET https://files.test/a.png?w=200 done'],
    ['record uuid becomes reference', 'row 123e4567-e89b-42d3-a456-426614174000 failed', `row ref:${diagnosticId('123e4567-e89b-42d3-a456-426614174000')} failed`],
    ['cycle journal in text', 'save journal="头疼了一整天" failed', 'save journal=[已隐藏] failed'],
    ['plain text unchanged', '同步完成 3 条', '同步完成 3 条'],
  ])('%s', (_name, input, expected) => {
    expect(safeLogMessage([input])).toBe(expected);
  });
});

describe('safeLogMessage values', () => {
  it('never lets a cycle day\'s journal, mood or symptoms through', () => {
    const row = { id: 'c:2025-03-01', record_date: '2025-03-01', data: { isStart: true, mood: 3, head: [0, 2], stomach: [1], body: [4], other: [2], journal: '很难受' } };
    const out = JSON.parse(safeLogMessage([row]));
    expect(out.data).toEqual({ isStart: true, mood: '[已隐藏]', head: '[已隐藏]', stomach: '[已隐藏]', body: '[已隐藏]', other: '[已隐藏]', journal: '[已隐藏]' });
  });

  it('hides sensitive keys, hashes id keys and keeps other fields', () => {
    const user = { id: 'u-1', nickname: 'Momo', taskListName: 'x', email: 'a@b.c', level: 3, tag_ids: ['t1', 't2'] };
    expect(JSON.parse(safeLogMessage([user]))).toEqual({
      id: `ref:${diagnosticId('u-1')}`,
      nickname: '[已隐藏]',
      taskListName: '[已隐藏]',
      email: '[已隐藏]',
      level: 3,
      tag_ids: [`ref:${diagnosticId('t1')}`, `ref:${diagnosticId('t2')}`],
    });
  });

  it('redacts what objects and arrays under id keys hold; only the ids become references', () => {
    const logged = JSON.parse(
      safeLogMessage([
        {
          userId: { token: 'T0K3N', id: 'u-1' },
          user_id: { email: 'a@b.c', plan: 'free' },
          ids: [{ content: '我的日记' }, 'r-1', ['r-2', { password: 'pw' }]],
          entityIds: 'see x@y.cn',
        },
      ]),
    );
    expect(logged).toEqual({
      userId: { token: '[已隐藏]', id: `ref:${diagnosticId('u-1')}` },
      user_id: { email: '[已隐藏]', plan: 'free' },
      ids: [{ content: '[已隐藏]' }, `ref:${diagnosticId('r-1')}`, [`ref:${diagnosticId('r-2')}`, { password: '[已隐藏]' }]],
      entityIds: `ref:${diagnosticId('see x@y.cn')}`,
    });
  });

  it('parses a JSON text argument and hides its token member', () => {
    expect(JSON.parse(safeLogMessage(['{"token":"abc","ok":true}']))).toEqual({ token: '[已隐藏]', ok: true });
  });

  it('never lets a note body, password or token through, whatever the nesting', () => {
    const text = safeLogMessage([
      'save',
      { rows: [{ content: '我的日记', body: 'b' }], auth: { access_token: 'T0K3N', password: 'pw' } },
    ]);
    for (const secret of ['我的日记', 'T0K3N', 'pw"']) expect(text).not.toContain(secret);
  });

  it('shows [省略] from the fifth level and [循环引用] for an object met again', () => {
    const deep = { a: { b: { c: { d: { e: 1 } } } } };
    expect(safeLogMessage([deep])).toBe('{"a":{"b":{"c":{"d":"[省略]"}}}}');
    const shared = { x: 1 };
    expect(safeLogMessage([shared, shared])).toBe('{"x":1} [循环引用]');
    const loop: Record<string, unknown> = {};
    loop.self = loop;
    expect(safeLogMessage([loop])).toBe('{"self":"[循环引用]"}');
  });

  it('cuts arrays to 20, objects to 40 entries, texts to 4,000 and messages to 8,000', () => {
    expect(JSON.parse(safeLogMessage([Array.from({ length: 30 }, (_, i) => i)]))).toHaveLength(20);
    const wide = Object.fromEntries(Array.from({ length: 50 }, (_, i) => [`k${i}`, i]));
    expect(Object.keys(JSON.parse(safeLogMessage([wide])))).toHaveLength(40);
    expect(safeLogMessage(['x'.repeat(5000)])).toHaveLength(4000);
    expect(safeLogMessage(['x'.repeat(4000), 'y'.repeat(4000), 'z'.repeat(10)])).toHaveLength(8000);
  });

  it('turns errors into message and stack, and unserialisable values into a marker', () => {
    const error = new Error('failed with token=abc');
    const parsed = JSON.parse(safeLogMessage([error]));
    expect(parsed.message).toBe('failed with token=[已隐藏]');
    expect(typeof parsed.stack).toBe('string');
    const mailed = JSON.parse(safeLogMessage([new Error('发送到 a@b.com 失败')]));
    expect(mailed.message).toBe('发送到 [已隐藏邮箱] 失败');
    expect(mailed.stack).toContain('发送到 [已隐藏邮箱] 失败');
    expect(mailed.stack).toContain('redaction.test');
    expect(safeLogMessage([{ n: 10n }])).toBe('[无法序列化日志]');
    expect(safeLogMessage([1, true, null])).toBe('1 true null');
  });
});

describe('keys and references', () => {
  it.each([
    ['username', true], ['taskListName', true], ['Authorization', true], ['extra_info', true],
    ['status', false], ['updated_at', false],
    ['journal', true], ['mood', true], ['symptoms', true], ['stomach', true], ['head', true], ['other', true],
    ['headers', false], ['others_count', false],
    ['code', true], ['verification_code', true], ['verifyCode', true], ['otp', true], ['inviteCode', true], ['signature', true],
    ['pwd', true], ['passwd', true], ['api_key', true], ['apiKey', true], ['credential', true], ['credentials', true], ['auth', true],
    ['statusCode', false], ['author_count', false], ['errorCode', false],
  ])('sensitiveKey(%s) = %s', (key, hidden) => expect(sensitiveKey(key)).toBe(hidden));

  it.each([
    ['id', true], ['task_list_id', true], ['entityId', true], ['tag_ids', true], ['uid', true],
    ['entityRef', false], ['valid', false], ['paid', false],
  ])('idKey(%s) = %s', (key, isId) => expect(idKey(key)).toBe(isId));

  it.each([
    ['', '811c9dc5'],
    ['a', 'e40c292c'],
    ['foobar', 'bf9cf968'],
  ])('diagnosticId(%j) = %s', (value, hash) => expect(diagnosticId(value)).toBe(hash));
});
