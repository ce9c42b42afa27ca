import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { createFakeBridge, MemoryStorage } from '../../core/bridge_fake';
import { installAntdJsdomStubs } from '../../ui';
import { StorageDebugPage } from './StorageDebugPage';
import {
  byteLabel, formattedStoredValue, listStorageEntries, maskedStoredValue, parseStoredValue, readStorageEntry,
  REMOVED_ENTRY_MESSAGE, type StorageScope,
} from './storage_debug';

beforeAll(installAntdJsdomStubs);
afterEach(cleanup);

function scope(local: Record<string, string>, session: Record<string, string> = {}, desktop = false): StorageScope {
  const l = new MemoryStorage();
  const s = new MemoryStorage();
  Object.entries(local).forEach(([k, v]) => l.setItem(k, v));
  Object.entries(session).forEach(([k, v]) => s.setItem(k, v));
  const bridge = createFakeBridge({
    desktop,
    handlers: {
      debug_storage_list: () => [{ source: 'store', key: 'sync-data-u1.json', size: 2_000 }, { source: 'logs', key: 'current.jsonl', size: 40 }],
      debug_storage_read: ({ key }) => (key === 'current.jsonl' ? '{"a":1}\n{"a":2}\n' : '{"rows":[]}'),
    },
  });
  return { bridge, local: l, session: s };
}

describe('parseStoredValue', () => {
  it.each([
    ['{"a":1}', { value: { a: 1 }, json: true }],
    ['"text"', { value: 'text', json: true }],
    ['12', { value: 12, json: true }],
    ['{"a":1}\n{"a":2}\n', { value: [{ a: 1 }, { a: 2 }], json: true }],
    ['{"a":1}\nnot json', { value: '{"a":1}\nnot json', json: false }],
    ['one line', { value: 'one line', json: false }],
    ['', { value: '', json: false }],
  ])('%j', (text, parsed) => {
    expect(parseStoredValue(text)).toEqual(parsed);
  });

  it('formats JSON with two spaces and leaves text alone', () => {
    expect(formattedStoredValue('{"a":[1]}')).toBe('{\n  "a": [\n    1\n  ]\n}');
    expect(formattedStoredValue('plain')).toBe('plain');
  });
});

it.each([
  [0, '0 B'], [1023, '1023 B'], [1024, '1.0 KB'], [1536, '1.5 KB'], [1_048_575, '1024.0 KB'], [1_048_576, '1.0 MB'], [5_347_738, '5.1 MB'],
])('byteLabel(%i) is %s', (size, text) => {
  expect(byteLabel(size)).toBe(text);
});

describe('entries', () => {
  it('lists web storage, then the host files, by source and key, and reads each', async () => {
    const s = scope({ b: 'xx', a: '好' }, { z: '1' }, true);
    expect(await listStorageEntries(s)).toEqual([
      { source: 'localStorage', key: 'a', size: 3 },
      { source: 'localStorage', key: 'b', size: 2 },
      { source: 'logs', key: 'current.jsonl', size: 40 },
      { source: 'sessionStorage', key: 'z', size: 1 },
      { source: 'store', key: 'sync-data-u1.json', size: 2_000 },
    ]);
    expect(await readStorageEntry({ source: 'logs', key: 'current.jsonl', size: 40 }, s)).toBe('{"a":1}\n{"a":2}\n');
    s.local?.removeItem('a');
    await expect(readStorageEntry({ source: 'localStorage', key: 'a', size: 3 }, s)).rejects.toThrow(REMOVED_ENTRY_MESSAGE);
    // A browser lists its own storage only.
    expect((await listStorageEntries(scope({ a: '1' }))).map((e) => e.source)).toEqual(['localStorage']);
  });

  it('masks the sign-in token only', () => {
    const auth = JSON.stringify({ token: 'abcdef', user: { id: 'u1', email: 'a@b.c' } });
    expect(JSON.parse(maskedStoredValue({ source: 'localStorage', key: 'ziruvivuvu.desktop.auth' }, auth))).toEqual({
      token: '******', user: { id: 'u1', email: 'a@b.c' },
    });
    expect(maskedStoredValue({ source: 'sessionStorage', key: 'ziruvivuvu.desktop.auth' }, auth)).toBe(auth);
    expect(maskedStoredValue({ source: 'localStorage', key: 'other' }, auth)).toBe(auth);
  });
});

describe('StorageDebugPage', () => {
  const flush = () => act(async () => {
    await new Promise((r) => setTimeout(r, 0));
  });

  it('shows the tree 100 members at a time, nested JSON texts, a masked token and search', async () => {
    const big = Object.fromEntries(Array.from({ length: 250 }, (_, i) => [`k${i}`, i]));
    const s = scope({
      'a-big': JSON.stringify(big),
      'b-nested': JSON.stringify({ inner: JSON.stringify({ deep: [1, 2] }) }),
      'ziruvivuvu.desktop.auth': JSON.stringify({ token: 'secret-token', user: { id: 'u1' } }),
      'ziruvivuvu.ui_prefs': '{}',
    });
    render(<StorageDebugPage scope={s} />);
    await flush();
    expect(screen.getByText(/^4 项 · \d+\.\d KB$/)).toBeTruthy();
    // The first entry is selected; deeper nodes open with 100 members.
    const tree = () => document.querySelector('[class*="tree"]') as HTMLElement;
    expect(tree().querySelectorAll('[data-json-leaf]').length).toBe(100);
    fireEvent.click(screen.getByRole('button', { name: '继续显示（剩余 150 项）' }));
    expect(tree().querySelectorAll('[data-json-leaf]').length).toBe(200);
    fireEvent.click(screen.getByRole('button', { name: '继续显示（剩余 50 项）' }));
    expect(tree().querySelectorAll('[data-json-leaf]').length).toBe(250);

    fireEvent.click(screen.getByRole('button', { name: /b-nested/ }));
    await flush();
    expect(tree().textContent).toContain('inner {1} · JSON 字符串');

    fireEvent.click(screen.getByRole('button', { name: /ziruvivuvu\.desktop\.auth/ }));
    await flush();
    expect(tree().textContent).toContain('"************"');
    expect(tree().textContent).not.toContain('secret-token');
    fireEvent.click(within(screen.getByRole('tablist', { name: '数据视图' })).getByText('文本'));
    expect(document.querySelector('pre')?.textContent).toContain('"token": "************"');

    fireEvent.change(screen.getByRole('textbox', { name: '搜索存储键' }), { target: { value: ' UI_PREFS ' } });
    const list = document.querySelector('aside') as HTMLElement;
    expect(within(list).getAllByRole('button').map((b) => b.getAttribute('aria-label') ?? b.textContent)).toEqual([
      '清空搜索', 'ziruvivuvu.ui_prefs2 B',
    ]);
    fireEvent.change(screen.getByRole('textbox', { name: '搜索存储键' }), { target: { value: 'nothing' } });
    expect(screen.getByText('没有匹配的存储项')).toBeTruthy();
  });

  it('shows a long text in pages instead of one block', async () => {
    render(<StorageDebugPage scope={scope({ long: 'x'.repeat(600_000) })} />);
    await flush();
    const pre = () => document.querySelector('pre')?.textContent?.length;
    expect(pre()).toBe(262_144);
    fireEvent.click(screen.getByRole('button', { name: '继续显示' }));
    expect(pre()).toBe(524_288);
    fireEvent.click(screen.getByRole('button', { name: '显示全部' }));
    expect(pre()).toBe(600_000);
    expect(screen.queryByRole('button', { name: '显示全部' })).toBeNull();
  });
});
