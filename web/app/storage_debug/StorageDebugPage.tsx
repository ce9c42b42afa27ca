// The storage viewer window: every entry the program keeps on this machine, grouped by
// where it lives, searchable, each shown as a tree or as text and copied. Read-only; the
// sign-in token is masked everywhere. Reloads on storage events and when the window gains focus.
import { Alert, Button, Input } from 'antd';
import { useCallback, useEffect, useEffectEvent, useMemo, useRef, useState } from 'react';
import type { StorageEntry } from '../../core/ipc_commands';
import { Icon, SegmentedControl } from '../../ui';
import { AppProviders } from '../routes/AppProviders';
import { JsonNode } from './JsonNode';
import {
  byteLabel, formattedStoredValue, listStorageEntries, maskedStoredValue, pageScope, parseStoredValue,
  readStorageEntry, type StorageScope, storageEntryId, TEXT_PAGE_CHARS,
} from './storage_debug';
import styles from './StorageDebugPage.module.css';

type ViewMode = 'tree' | 'text';

const errorText = (e: unknown) => (e instanceof Error ? e.message : String(e ?? ''));

function matches(entry: StorageEntry, search: string): boolean {
  const needle = search.trim().toLowerCase();
  return !needle || `${entry.source} ${entry.key}`.toLowerCase().includes(needle);
}

/** A long text in pages, so a value of many megabytes never freezes the window. */
function PagedText({ text }: { text: string }) {
  const [shown, setShown] = useState(TEXT_PAGE_CHARS);
  useEffect(() => setShown(TEXT_PAGE_CHARS), [text]);
  const rest = text.length - shown;
  return (
    <>
      <pre className={styles.text}>{rest > 0 ? text.slice(0, shown) : text}</pre>
      {rest > 0 ? (
        <div className={styles.textMore}>
          <Button size="small" onClick={() => setShown((n) => n + TEXT_PAGE_CHARS)}>继续显示</Button>
          <Button size="small" onClick={() => setShown(text.length)}>显示全部</Button>
          <span>还有 {byteLabel(new TextEncoder().encode(text.slice(shown)).length)}</span>
        </div>
      ) : null}
    </>
  );
}

/** The viewer window's view: the page under the app's theme. */
export function StorageDebugWindow() {
  return (
    <AppProviders>
      <StorageDebugPage />
    </AppProviders>
  );
}

export function StorageDebugPage({ scope: givenScope }: { scope?: StorageScope }) {
  const scope = useMemo(() => givenScope ?? pageScope(), [givenScope]);
  const [entries, setEntries] = useState<StorageEntry[]>([]);
  const [loading, setLoading] = useState(true);
  const [listError, setListError] = useState('');
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [search, setSearch] = useState('');
  const [mode, setMode] = useState<ViewMode>('tree');
  const [text, setText] = useState<string | null>(null);
  const [readError, setReadError] = useState('');
  const [copyState, setCopyState] = useState('');
  const [reloads, setReloads] = useState(0);
  const busy = useRef(false);

  const reload = useCallback(async () => {
    if (busy.current) return;
    busy.current = true;
    setLoading(true);
    try {
      const list = await listStorageEntries(scope);
      setEntries(list);
      setListError('');
      setSelectedId((id) => (id && list.some((e) => storageEntryId(e) === id) ? id : list[0] ? storageEntryId(list[0]) : null));
      setReloads((n) => n + 1);
    } catch (e) {
      setListError(errorText(e));
    } finally {
      busy.current = false;
      setLoading(false);
    }
  }, [scope]);

  useEffect(() => {
    void reload();
    const again = () => void reload();
    window.addEventListener('storage', again);
    window.addEventListener('focus', again);
    return () => {
      window.removeEventListener('storage', again);
      window.removeEventListener('focus', again);
    };
  }, [reload]);

  const selected = entries.find((e) => storageEntryId(e) === selectedId) ?? null;
  // `selected` is a new object after every reload; the reload count says when to read again.
  const readSelected = useEffectEvent(() => {
    setText(null);
    setReadError('');
    setCopyState('');
    if (!selected) return;
    let current = true;
    readStorageEntry(selected, scope).then(
      (value) => current && setText(maskedStoredValue(selected, value)),
      (e) => current && setReadError(errorText(e)),
    );
    return () => {
      current = false;
    };
  });
  useEffect(() => readSelected(), [selectedId, reloads, scope]);

  const visible = entries.filter((e) => matches(e, search));
  const groups = new Map<string, StorageEntry[]>();
  for (const entry of visible) groups.set(entry.source, [...(groups.get(entry.source) ?? []), entry]);
  const total = entries.reduce((sum, e) => sum + e.size, 0);
  const parsed = text === null ? null : parseStoredValue(text);

  const copy = async () => {
    if (text === null) return;
    try {
      await navigator.clipboard.writeText(formattedStoredValue(text));
      setCopyState('已复制');
    } catch (e) {
      setCopyState(`复制失败：${errorText(e)}`);
    }
  };

  return (
    <div className={styles.page} data-window-kind="debug-storage">
      <header className={styles.header}>
        <div>
          <h1>存储数据</h1>
          <div className={styles.subtitle}>{`${entries.length} 项 · ${byteLabel(total)}`}</div>
        </div>
        <Button
          aria-label="刷新存储数据" title="刷新存储数据" disabled={loading}
          icon={<Icon icon="mdi:refresh" aria-hidden="true" />} onClick={() => void reload()}
        />
      </header>
      {listError ? <Alert type="error" showIcon message={listError} className={styles.banner} /> : null}
      <div className={styles.body}>
        <aside className={styles.side}>
          <div className={styles.search}>
            <Input placeholder="搜索存储键" aria-label="搜索存储键" value={search} onChange={(e) => setSearch(e.target.value)} />
            {search ? (
              <Button aria-label="清空搜索" title="清空搜索" icon={<Icon icon="mdi:close" aria-hidden="true" />} onClick={() => setSearch('')} />
            ) : null}
          </div>
          <div className={styles.list}>
            {visible.length === 0 ? (
              <div className={styles.empty}>{loading ? '正在读取…' : search.trim() ? '没有匹配的存储项' : '暂无存储数据'}</div>
            ) : (
              [...groups].map(([source, items]) => (
                <section key={source} aria-label={source}>
                  <h2 className={styles.group}>{source} <span>{items.length}</span></h2>
                  {items.map((entry) => {
                    const id = storageEntryId(entry);
                    return (
                      <button
                        type="button" key={id} className={styles.entry} aria-current={id === selectedId ? 'true' : undefined}
                        onClick={() => setSelectedId(id)}
                      >
                        <span className={styles.entryKey}>{entry.key}</span>
                        <span className={styles.entrySize}>{byteLabel(entry.size)}</span>
                      </button>
                    );
                  })}
                </section>
              ))
            )}
          </div>
        </aside>
        <main className={styles.viewer}>
          {!selected ? (
            <div className={styles.empty}>选择一项存储数据</div>
          ) : (
            <>
              <div className={styles.viewerHead}>
                <div className={styles.viewerTitle}>
                  <strong>{selected.key}</strong>
                  <span>{`${selected.source} · ${byteLabel(selected.size)}`}</span>
                </div>
                {parsed?.json ? (
                  <SegmentedControl<ViewMode>
                    ariaLabel="数据视图" value={mode} onChange={setMode}
                    options={[{ value: 'tree', label: '结构' }, { value: 'text', label: '文本' }]}
                  />
                ) : null}
                <Button
                  aria-label="复制内容" title="复制内容" disabled={text === null}
                  icon={<Icon icon="mdi:content-copy" aria-hidden="true" />} onClick={() => void copy()}
                />
                {copyState ? <span className={styles.copyState} role="status">{copyState}</span> : null}
              </div>
              {readError ? (
                <Alert type="error" showIcon message="无法读取这项数据" description={readError} />
              ) : text === null ? (
                <div className={styles.empty}>正在读取…</div>
              ) : parsed?.json && mode === 'tree' ? (
                <div className={styles.tree}>
                  <JsonNode key={`${selectedId}:${reloads}`} name="$" value={parsed.value} depth={0} />
                </div>
              ) : (
                <PagedText text={formattedStoredValue(text)} />
              )}
            </>
          )}
        </main>
      </div>
    </div>
  );
}
