// The top bar's search field and its result panel. The index is built once per data change, in
// idle slices so that opening the panel never holds up a frame; each keystroke only scans it.
import { Search, X } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import type { SyncData } from '../../core/sync_data';
import { EventIcon, useDismiss } from '../../ui';
import { runInSlices } from './idle_slices';
import { searchIndex, searchIndexSteps, type SearchEntry } from './search_index';
import styles from './GlobalSearch.module.css';

// The store's data sets are never changed in place: an index stays valid for its data set.
const built = new WeakMap<SyncData, SearchEntry[]>();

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
  // the window's other changes nothing. While a newer data set is indexed the last complete index
  // stays on screen; rows only ever come from a complete index.
  const [shown, setShown] = useState<SearchEntry[] | null>(null);
  const ready = open ? built.get(data) : undefined;
  const index = ready ?? (open ? shown : null);
  const building = open && !ready;
  useEffect(() => {
    if (!open) {
      setShown(null);
      return;
    }
    const cached = built.get(data);
    if (cached) {
      setShown(cached);
      return;
    }
    // A data change or a close cancels the build under way.
    return runInSlices(searchIndexSteps(data), (entries) => {
      built.set(data, entries);
      setShown(entries);
    });
  }, [open, data]);
  const results = useMemo(() => (index ? searchIndex(index, query) : []), [index, query]);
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
        <div className={styles.panel} role="region" aria-label="搜索结果" aria-busy={building}>
          <header className={styles.head}>
            <strong>{trimmed ? `搜索“${trimmed}”` : '最近内容'}</strong>
            <span>{building ? '正在搜索…' : trimmed ? `${results.length} 个结果` : '输入关键词可搜索全部内容'}</span>
          </header>
          {!index ? (
            <div className={styles.empty} role="status">
              <strong>正在准备搜索内容…</strong>
            </div>
          ) : results.length ? (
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
