// The top bar's search field and its result panel. The index is built once per data change;
// each keystroke only scans it.
import { Search, X } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import type { SyncData } from '../../core/sync_data';
import { EventIcon, useDismiss } from '../../ui';
import { createSearchIndex, searchIndex, type SearchEntry } from './search_index';
import styles from './GlobalSearch.module.css';

const EMPTY: SearchEntry[] = [];
// The store's data sets are never changed in place: an index stays valid for its data set.
const built = new WeakMap<SyncData, SearchEntry[]>();
function indexOf(data: SyncData): SearchEntry[] {
  let index = built.get(data);
  if (!index) {
    index = createSearchIndex(data);
    built.set(data, index);
  }
  return index;
}

export interface GlobalSearchProps {
  data: SyncData;
  onSelect(entry: SearchEntry): void;
}

export function GlobalSearch({ data, onSelect }: GlobalSearchProps) {
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState('');
  const [active, setActive] = useState(0);
  const area = useRef<HTMLDivElement>(null);
  const field = useRef<HTMLInputElement>(null);
  // Built when the panel opens, then once per data change while it is open: a closed panel costs
  // the window's other changes nothing.
  const index = useMemo(() => (open ? indexOf(data) : EMPTY), [open, data]);
  const results = useMemo(() => searchIndex(index, query), [index, query]);
  const trimmed = query.trim();

  const close = () => {
    setOpen(false);
    field.current?.blur();
  };
  const { zIndex } = useDismiss(open, area, close);

  // Ctrl+K (⌘K) from anywhere in the window.
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!(event.metaKey || event.ctrlKey) || event.key.toLowerCase() !== 'k') return;
      event.preventDefault();
      setOpen(true);
      requestAnimationFrame(() => field.current?.focus());
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, []);

  const choose = (entry: SearchEntry) => {
    close();
    onSelect(entry);
  };

  const onFieldKey = (event: React.KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'ArrowDown') {
      event.preventDefault();
      setActive((i) => Math.min(i + 1, Math.max(results.length - 1, 0)));
    } else if (event.key === 'ArrowUp') {
      event.preventDefault();
      setActive((i) => Math.max(i - 1, 0));
    } else if (event.key === 'Enter' && results[active]) {
      event.preventDefault();
      choose(results[active]);
    }
  };

  return (
    <div ref={area} className={styles.search} data-open={open} data-no-window-drag="" style={open ? { zIndex } : undefined}>
      <label className={styles.field}>
        <Search size={15} aria-hidden="true" />
        <input
          ref={field}
          data-guide="search"
          data-no-window-drag=""
          aria-label="全局搜索"
          placeholder="搜索事件、待办、计划、倒数日和记录"
          value={query}
          onFocus={() => setOpen(true)}
          onChange={(event) => {
            setQuery(event.target.value);
            setActive(0);
            setOpen(true);
          }}
          onKeyDown={onFieldKey}
        />
        {query ? (
          <button
            type="button"
            className={styles.clear}
            aria-label="清空搜索"
            onMouseDown={(event) => event.preventDefault()}
            onClick={() => {
              setQuery('');
              setActive(0);
              field.current?.focus();
            }}
          >
            <X size={14} />
          </button>
        ) : (
          <kbd className={styles.hint}>⌘ K</kbd>
        )}
      </label>
      {open ? (
        <div className={styles.panel} role="region" aria-label="搜索结果">
          <header className={styles.head}>
            {trimmed ? (
              <>
                <strong>{`搜索“${trimmed}”`}</strong>
                <span>{`${results.length} 个结果`}</span>
              </>
            ) : (
              <>
                <strong>最近内容</strong>
                <span>输入关键词可搜索全部内容</span>
              </>
            )}
          </header>
          {results.length ? (
            <div className={styles.list}>
              {results.map((entry, i) => (
                <button
                  key={entry.key}
                  type="button"
                  className={styles.result}
                  data-active={i === active}
                  data-key={entry.key}
                  onMouseEnter={() => setActive(i)}
                  onMouseDown={(event) => event.preventDefault()}
                  onClick={() => choose(entry)}
                >
                  <EventIcon icon={entry.icon} fallback="🔍" className={styles.icon} />
                  <span className={styles.texts}>
                    <span className={styles.title}>{entry.title}</span>
                    {entry.subtitle ? <span className={styles.subtitle}>{entry.subtitle}</span> : null}
                  </span>
                  <span className={styles.type}>{entry.typeLabel}</span>
                </button>
              ))}
            </div>
          ) : (
            <div className={styles.empty}>
              <strong>没有找到相关内容</strong>
              <span>试试名称、备注、日期、完成量或记录属性</span>
            </div>
          )}
          <footer className={styles.foot}>
            <span>↑↓ 浏览</span>
            <span>Enter 打开</span>
            <span>Esc 关闭</span>
          </footer>
        </div>
      ) : null}
    </div>
  );
}
