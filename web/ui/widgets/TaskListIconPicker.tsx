// "选择图标": the icon picker of the list and event editors, over the icon catalogue. The grid is
// windowed: a search can list hundreds of icons, and only the rows in view are drawn.
import { Input, Modal, type InputRef } from 'antd';
import { useEffect, useMemo, useRef, useState, type UIEvent } from 'react';
import { EventIcon } from './EventIcon';
import { SliderTabSwitch } from './SliderTabSwitch';
import {
  ICON_SOURCES, type IconSource, iconChoices, iconTabs, initialIconSource, isSelectedIcon, visibleIconChoices,
} from '../icons/icon_picker_model';
import styles from './TaskListIconPicker.module.css';

export const ICON_SEARCH_PLACEHOLDER = '搜索：学习 / 电影 / 日历 / 😊';
const COLUMNS = 9;
const ROW_HEIGHT = 52;
const GRID_HEIGHT = 312;
const OVERSCAN_ROWS = 2;

/** A collection icon, else the emoji or text, else a pin. */
export function IconPreview({ iconKey, className }: { iconKey: string | null | undefined; className?: string }) {
  return <EventIcon icon={iconKey} fallback="📌" className={className} />;
}

export interface TaskListIconPickerProps {
  selectedIconKey: string | null | undefined;
  onClose(): void;
  onSelect(iconKey: string): void;
}

export function TaskListIconPicker({ selectedIconKey, onClose, onSelect }: TaskListIconPickerProps) {
  const [source, setSource] = useState<IconSource>(() => initialIconSource(selectedIconKey));
  const [query, setQuery] = useState('');
  const choices = useMemo(() => iconChoices(source), [source]);
  const tabs = useMemo(() => iconTabs(source, choices), [source, choices]);
  const [tab, setTab] = useState(() => tabs[0]?.id ?? 'recommended');
  const visible = useMemo(() => visibleIconChoices(choices, query, tab), [choices, query, tab]);
  const [scrollTop, setScrollTop] = useState(0);
  const grid = useRef<HTMLDivElement>(null);
  const search = useRef<InputRef>(null);

  useEffect(() => {
    grid.current?.scrollTo?.({ top: 0 });
    setScrollTop(0);
  }, [source, tab, query]);

  const switchSource = (next: IconSource) => {
    setSource(next);
    setQuery('');
    setTab(iconTabs(next, iconChoices(next))[0]?.id ?? 'recommended');
  };

  const rows = Math.ceil(visible.length / COLUMNS);
  const firstRow = Math.max(0, Math.floor(scrollTop / ROW_HEIGHT) - OVERSCAN_ROWS);
  const lastRow = Math.min(rows, Math.ceil((scrollTop + GRID_HEIGHT) / ROW_HEIGHT) + OVERSCAN_ROWS);
  const shown = visible.slice(firstRow * COLUMNS, lastRow * COLUMNS);

  return (
    <Modal
      open
      title={
        <span className={styles.title}>
          选择图标<span className={styles.count}>{choices.length} 个可选</span>
        </span>
      }
      footer={null}
      width={520}
      centered
      destroyOnHidden
      onCancel={onClose}
      afterOpenChange={(open) => open && search.current?.focus()}
    >
      <div className={styles.picker}>
        <SliderTabSwitch options={[...ICON_SOURCES]} value={source} onChange={switchSource} ariaLabel="图标来源" widthMode="fill" />
        <Input
          ref={search}
          autoFocus
          allowClear
          aria-label="搜索图标"
          placeholder={ICON_SEARCH_PLACEHOLDER}
          value={query}
          onChange={(e) => setQuery(e.target.value)}
        />
        {/* A search looks across all categories: the tabs step aside but keep their room. */}
        <div className={styles.tabs} role="tablist" aria-label="图标分类" data-searching={query.trim() ? 'true' : undefined} aria-hidden={query.trim() ? true : undefined}>
          {tabs.map((t) => (
            <button
              key={t.id}
              type="button"
              role="tab"
              aria-selected={t.id === tab}
              className={styles.tab}
              tabIndex={query.trim() ? -1 : undefined}
              onClick={() => setTab(t.id)}
            >
              {t.label}
            </button>
          ))}
        </div>
        {visible.length === 0 ? (
          <p className={styles.empty} style={{ height: GRID_HEIGHT }}>
            没有匹配的图标
          </p>
        ) : (
          <div
            ref={grid}
            className={styles.grid}
            // A steady height: the dialog does not jump while the search narrows the grid.
            style={{ height: GRID_HEIGHT }}
            onScroll={(e: UIEvent<HTMLDivElement>) => setScrollTop(e.currentTarget.scrollTop)}
            data-icon-count={visible.length}
          >
            <div className={styles.rows} style={{ height: rows * ROW_HEIGHT, paddingTop: firstRow * ROW_HEIGHT }}>
              {shown.map(({ option }) => (
                <button
                  key={option.key}
                  type="button"
                  className={styles.choice}
                  title={`${option.label} · ${option.icon}`}
                  aria-label={option.label}
                  aria-pressed={isSelectedIcon(option, selectedIconKey)}
                  data-icon-key={option.icon}
                  onClick={() => onSelect(option.icon)}
                >
                  <IconPreview iconKey={option.icon} className={styles.glyph} />
                </button>
              ))}
            </div>
          </div>
        )}
      </div>
    </Modal>
  );
}
