// The records page (记录): reviews and notes with search, filters, the mood trend, the tab
// settings, and the review and note editors. Lists are windowed once they grow long.
import { type ReactNode, useEffect, useMemo, useState } from 'react';
import { Button, Input, Switch } from 'antd';
import { ArrowDown, ArrowUp, Plus, Search, Settings2, SlidersHorizontal, X } from 'lucide-react';
import { onSyncedSettingsChange, saveSyncedSetting, syncedSetting } from '../core/synced_settings';
import { AttachmentImage, CardContextMenu, ImagePreview as ImagePreviewLayer, PageHeader, Sheet, SliderTabSwitch } from '../ui';
import { allReviews, deleteReviewRow, PERIOD_LABELS, REVIEW_PERIODS, type Review, reviewPlainText } from './journal_review';
import { activeTags, allGroups, UNGROUPED_NOTE_GROUP_ID } from './note_model';
import { noteItems } from './note_items';
import { MoreButton, NoteTile, primary } from './NoteCards';
import { ConfirmSheet } from './EditorParts';
import { ReviewEditor, type ReviewEditorRequest } from './ReviewEditor';
import { useNoteMenus } from './useNoteMenus';
import { useNotesStore } from './notes_store';
import type { PlanProgressOf } from './review_snapshot';
import {
  changeTabs, DEFAULT_NOTE_FILTER, DEFAULT_REVIEW_FILTER, filterNotes, filterReviews, loadTabs, moodTrendPoints, NO_VISIBLE_TAB, type NoteFilter,
  RECORD_TAB_SETTING, type RecordTab, type RecordTabId, type ReviewFilter, reviewListPills, TAB_LABELS, TREND,
} from './records_model';
import { VirtualRows, type VirtualRow } from './VirtualRows';
import styles from './RecordsPage.module.css';

export function MoodTrend({ reviews }: { reviews: readonly Review[] }) {
  const points = moodTrendPoints(reviews);
  return (
    <div className={styles.trend}>
      <p className={styles.trendCount}>共{reviews.length}条复盘</p>
      {points.length ? (
        <svg viewBox={`0 0 ${TREND.width} ${TREND.height}`} role="img" aria-label="心情走势" className={styles.trendChart}>
          <polyline points={points.map((p) => `${p.x},${p.y}`).join(' ')} fill="none" stroke="var(--color-primary)" strokeWidth={2} strokeLinejoin="round" strokeLinecap="round" />
          {points.map((p) => (
            <g key={p.id}>
              <image href={`/records/record_ref_mood_${p.value}.png`} x={p.x - 10} y={p.y - 10} width={20} height={20}>
                <title>{p.tip}</title>
              </image>
              <text x={p.x} y={116} textAnchor="middle" className={styles.trendLabel}>{p.label}</text>
            </g>
          ))}
        </svg>
      ) : null}
    </div>
  );
}

export function ReviewTile({ review, listName, onOpen, onMenu, onPreview }: { review: Review; listName: string | null; onOpen(): void; onMenu(x: number, y: number): void; onPreview(url: string): void }) {
  const text = reviewPlainText(review).trim();
  const when = review.startDate === review.endDate ? review.startDate : `${review.startDate} ~ ${review.endDate}`;
  const entry = review.kind === 'ENTRY';
  return (
    <article
      className={styles.reviewTile}
      data-review-id={review.id}
      tabIndex={0}
      onClick={primary(onOpen)}
      onKeyDown={(e) => {
        if (e.target === e.currentTarget && e.key === 'Enter') onOpen();
      }}
      onContextMenu={(e) => {
        e.preventDefault();
        onMenu(e.clientX, e.clientY);
      }}
    >
      <header className={styles.tileHeader}>
        <span className={styles.badge}>{entry ? PERIOD_LABELS[review.period] : '自定义模板'}</span>
        <MoreButton label="更多" onMenu={onMenu} />
      </header>
      <h3 className={styles.tileTitle}>{review.title || when}</h3>
      <p className={styles.tileText}>{text || '图片复盘'}</p>
      {review.imageIds.length ? (
        <div className={styles.tileImages}>
          {review.imageIds.slice(0, 3).map((id, i) => <AttachmentImage key={id} id={id} alt={`查看第 ${i + 1} 张复盘图片`} className={styles.tileImage} onClick={onPreview} />)}
        </div>
      ) : null}
      {entry ? (
        <footer className={styles.tileFooter}>
          <span className={styles.stars} aria-label={`评分 ${review.rating} 分`} role="img">
            {[1, 2, 3, 4, 5].map((i) => <img key={i} src={i <= review.rating ? '/records/record_ref_star.png' : '/records/record_ref_star_empty.png'} alt="" width={14} height={14} />)}
          </span>
          <span>{listName ? `${listName} · ` : ''}{review.endDate}</span>
        </footer>
      ) : null}
    </article>
  );
}

function EmptyState({ searching, text }: { searching: boolean; text: string }) {
  return (
    <div className={styles.empty}>
      <img src="/records/record_ref_empty.png" alt="" width={160} height={120} />
      <p>{searching ? '没有找到相关记录' : text}</p>
      {searching ? <small>换个关键词试试</small> : null}
    </div>
  );
}

function Pill({ on, onClick, children }: { on: boolean; onClick(): void; children: ReactNode }) {
  return (
    <button type="button" className={styles.pill} aria-pressed={on} onClick={onClick}>
      {children}
    </button>
  );
}

/** Groups items into rows of `n` for the windowed grid. */
function gridRows<T>(items: readonly T[], n: number, key: (item: T) => string, draw: (item: T) => ReactNode, prefix: string): VirtualRow[] {
  const rows: VirtualRow[] = [];
  for (let i = 0; i < items.length; i += n) {
    const chunk = items.slice(i, i + n);
    rows.push({
      key: `${prefix}:${chunk.map(key).join('+')}`,
      node: (
        <div className={styles.gridRow} style={{ gridTemplateColumns: `repeat(${n}, minmax(0, 1fr))` }}>
          {chunk.map(draw)}
        </div>
      ),
    });
  }
  return rows;
}

export interface RecordsPageProps {
  planProgress?: PlanProgressOf;
  now?: () => number;
}

export function RecordsPage({ planProgress, now = Date.now }: RecordsPageProps) {
  const store = useNotesStore();
  const { data } = store;
  const notes = useNoteMenus();
  const [tabs, setTabs] = useState<RecordTab[]>(() => loadTabs(syncedSetting(RECORD_TAB_SETTING)));
  useEffect(() => onSyncedSettingsChange(() => setTabs(loadTabs(syncedSetting(RECORD_TAB_SETTING)))), []);
  const visible = tabs.filter((t) => t.visible);
  const [chosen, setChosen] = useState<RecordTabId>(() => visible[0]?.id ?? 'review');
  const current: RecordTabId | null = visible.some((t) => t.id === chosen) ? chosen : visible[0]?.id ?? null;
  const [searching, setSearching] = useState(false);
  const [query, setQuery] = useState('');
  const [filtersOpen, setFiltersOpen] = useState(false);
  const [reviewFilter, setReviewFilter] = useState<ReviewFilter>(DEFAULT_REVIEW_FILTER);
  const [noteFilter, setNoteFilter] = useState<NoteFilter>(DEFAULT_NOTE_FILTER);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [reviewEditor, setReviewEditor] = useState<{ key: number; request: ReviewEditorRequest } | null>(null);
  const [reviewMenu, setReviewMenu] = useState<{ review: Review; x: number; y: number } | null>(null);
  const [deletingReview, setDeletingReview] = useState<Review | null>(null);
  const [preview, setPreview] = useState<string | null>(null);

  const reviews = useMemo(() => allReviews(data), [data]);
  const groups = useMemo(() => allGroups(data), [data]);
  const tags = useMemo(() => activeTags(data), [data]);
  const listNames = useMemo(() => new Map((Array.isArray(data.task_lists) ? data.task_lists : []).map((l) => [String(l.id), String(l.name ?? '')])), [data]);
  const groupNames = useMemo(() => new Map(groups.map((g) => [g.id, g.name])), [groups]);
  const q = searching ? query : '';
  const shownReviews = useMemo(() => filterReviews(reviews, reviewFilter, q), [reviews, reviewFilter, q]);
  const shownNotes = useMemo(() => noteItems(data, filterNotes(data, noteFilter, q)), [data, noteFilter, q]);
  const pills = useMemo(() => reviewListPills(data, reviews), [data, reviews]);

  const openReview = (request: ReviewEditorRequest) => setReviewEditor({ key: Date.now(), request });
  const leaveSearch = () => {
    setSearching(false);
    setQuery('');
  };

  const saveTabs = async (next: RecordTab[] | typeof NO_VISIBLE_TAB) => {
    if (next === NO_VISIBLE_TAB) {
      store.message(NO_VISIBLE_TAB);
      return;
    }
    setTabs(next);
    try {
      if (!store.token) throw new Error('未登录');
      await saveSyncedSetting(store.api, store.token, RECORD_TAB_SETTING, JSON.stringify(next));
    } catch {
      store.message('设置已保存在本机，稍后重试同步');
    }
  };

  // ---- the rows of the list ----
  const reviewRows = (withHeading: boolean): VirtualRow[] => {
    const rows: VirtualRow[] = [];
    if (withHeading) rows.push({ key: 'h:review', node: <h2 className={styles.sectionHeading}>复盘</h2> });
    if (!searching && reviewFilter.kind === 'ENTRY' && !reviewFilter.group) rows.push({ key: 'trend', node: <MoodTrend reviews={shownReviews} /> });
    if (!shownReviews.length) {
      rows.push({ key: 'empty:review', node: <EmptyState searching={searching} text="记录生活里的小小收获。" /> });
      return rows;
    }
    return rows.concat(gridRows(shownReviews, 2, (r) => r.id, (r) => (
      <ReviewTile
        key={r.id}
        review={r}
        listName={r.taskListId ? listNames.get(r.taskListId) ?? null : null}
        onOpen={() => openReview({ mode: 'edit', review: r })}
        onMenu={(x, y) => setReviewMenu({ review: r, x, y })}
        onPreview={setPreview}
      />
    ), 'r'));
  };
  const noteRows = (withHeading: boolean): VirtualRow[] => {
    const rows: VirtualRow[] = [];
    if (withHeading) rows.push({ key: 'h:note', node: <h2 className={styles.sectionHeading}>笔记</h2> });
    if (!shownNotes.length) {
      rows.push({ key: 'empty:note', node: <EmptyState searching={searching} text="记录生活的点滴" /> });
      return rows;
    }
    const columns = searching ? 1 : noteFilter.columns;
    return rows.concat(gridRows(shownNotes, columns, (i) => i.note.id, (item) => (
      <NoteTile key={item.note.id} item={item} groupName={groupNames.get(String(item.note.group_id)) ?? ''} handlers={notes.handlers} />
    ), 'n'));
  };
  const rows: VirtualRow[] = searching
    ? visible.flatMap((t) => (t.id === 'review' ? reviewRows(visible.length > 1) : noteRows(visible.length > 1)))
    : current === 'review'
      ? reviewRows(false)
      : current === 'note'
        ? noteRows(false)
        : [];

  const searchLabel = visible.length === 1 ? `搜索${TAB_LABELS[visible[0].id]}` : '搜索记录';
  const header = (
    <PageHeader
      title="记录"
      subtitle={current === 'review' ? '失败不是成功之母，复盘才是' : '记录生活的点滴'}
      actions={
        <>
          {searching ? (
            <Input
              autoFocus
              className={styles.search}
              aria-label={searchLabel}
              placeholder={searchLabel}
              value={query}
              prefix={<Search size={14} />}
              onChange={(e) => setQuery(e.target.value)}
              onKeyDown={(e) => {
                if (e.key === 'Escape') {
                  e.stopPropagation();
                  leaveSearch();
                }
              }}
              suffix={
                <button type="button" className={styles.clear} aria-label="关闭搜索" onClick={leaveSearch}>
                  <X size={14} />
                </button>
              }
            />
          ) : (
            <button type="button" className="icon-button" aria-label="搜索记录" title="搜索记录" onClick={() => setSearching(true)}>
              <Search size={18} />
            </button>
          )}
          <button type="button" className="icon-button" aria-label="记录页设置" title="标签显示与排序" onClick={() => setSettingsOpen(true)}>
            <Settings2 size={18} />
          </button>
          {current ? (
            <Button
              type="primary"
              icon={<Plus size={16} />}
              onClick={() => (current === 'review' ? openReview({ mode: 'new' }) : notes.openEditor({ mode: 'new', groupId: noteFilter.group }))}
            >
              {current === 'review' ? '新建复盘' : '新增笔记'}
            </Button>
          ) : null}
        </>
      }
    />
  );

  const filterPanel = filtersOpen && current ? (
    <div className={styles.filters} role="group" aria-label="筛选">
      {current === 'review' ? (
        <>
          <div className={styles.filterRow}><span>类型</span>
            <Pill on={reviewFilter.kind === 'ENTRY'} onClick={() => setReviewFilter({ ...reviewFilter, kind: 'ENTRY' })}>复盘</Pill>
            <Pill on={reviewFilter.kind === 'TEMPLATE'} onClick={() => setReviewFilter({ ...reviewFilter, kind: 'TEMPLATE' })}>自定义模板</Pill>
          </div>
          <div className={styles.filterRow}><span>周期</span>
            <Pill on={!reviewFilter.period} onClick={() => setReviewFilter({ ...reviewFilter, period: null })}>全部</Pill>
            {REVIEW_PERIODS.map((p) => <Pill key={p} on={reviewFilter.period === p} onClick={() => setReviewFilter({ ...reviewFilter, period: p })}>{PERIOD_LABELS[p]}</Pill>)}
          </div>
          <div className={styles.filterRow}><span>排序</span>
            <Pill on onClick={() => setReviewFilter({ ...reviewFilter, ascending: !reviewFilter.ascending })}>
              {reviewFilter.ascending ? <ArrowUp size={12} /> : <ArrowDown size={12} />}{reviewFilter.ascending ? '时间正序' : '时间倒序'}
            </Pill>
          </div>
        </>
      ) : (
        <>
          <div className={styles.filterRow}><span>分组</span>
            <Pill on={!noteFilter.group} onClick={() => setNoteFilter({ ...noteFilter, group: null })}>全部</Pill>
            <Pill on={noteFilter.group === UNGROUPED_NOTE_GROUP_ID} onClick={() => setNoteFilter({ ...noteFilter, group: UNGROUPED_NOTE_GROUP_ID })}>未分组</Pill>
            {groups.map((g) => <Pill key={g.id} on={noteFilter.group === g.id} onClick={() => setNoteFilter({ ...noteFilter, group: g.id })}>{g.name}</Pill>)}
          </div>
          {tags.length ? (
            <div className={styles.filterRow}><span>标签</span>
              <Pill on={!noteFilter.tag} onClick={() => setNoteFilter({ ...noteFilter, tag: null })}>全部</Pill>
              {tags.map((t) => <Pill key={t.id} on={noteFilter.tag === t.id} onClick={() => setNoteFilter({ ...noteFilter, tag: t.id })}>#{t.name}</Pill>)}
            </div>
          ) : null}
          <div className={styles.filterRow}><span>排序</span>
            <Pill on onClick={() => setNoteFilter({ ...noteFilter, ascending: !noteFilter.ascending })}>
              {noteFilter.ascending ? <ArrowUp size={12} /> : <ArrowDown size={12} />}{noteFilter.ascending ? '时间正序' : '时间倒序'}
            </Pill>
          </div>
          <div className={styles.filterRow}><span>显示</span>
            <Pill on={noteFilter.columns === 1} onClick={() => setNoteFilter({ ...noteFilter, columns: 1 })}>单列</Pill>
            <Pill on={noteFilter.columns === 2} onClick={() => setNoteFilter({ ...noteFilter, columns: 2 })}>双列</Pill>
          </div>
        </>
      )}
    </div>
  ) : null;

  return (
    <section className={styles.page} aria-label="记录" data-records-page="">
      {header}
      {!current ? (
        <p className={styles.noTabs}>{NO_VISIBLE_TAB}</p>
      ) : (
        <>
          {!searching ? (
            <div className={styles.bar}>
              {visible.length === 2 ? (
                <SliderTabSwitch
                  variant="underline"
                  ariaLabel="记录类型"
                  options={visible.map((t) => ({ value: t.id, label: TAB_LABELS[t.id] }))}
                  value={current}
                  onChange={(id) => {
                    setChosen(id);
                    setFiltersOpen(false);
                  }}
                />
              ) : null}
              <div className={styles.toolbar}>
                {current === 'review' ? (
                  <div className={styles.pills} role="group" aria-label="复盘清单">
                    <Pill on={!reviewFilter.group} onClick={() => setReviewFilter({ ...reviewFilter, group: null })}>全部</Pill>
                    {pills.map((p) => <Pill key={p.id} on={reviewFilter.group === p.id} onClick={() => setReviewFilter({ ...reviewFilter, group: p.id })}>{p.name}</Pill>)}
                  </div>
                ) : (
                  <span className={styles.count}>共{shownNotes.length}条</span>
                )}
                <button type="button" className={styles.filterButton} aria-expanded={filtersOpen} onClick={() => setFiltersOpen((v) => !v)}>
                  <SlidersHorizontal size={14} />筛选
                </button>
              </div>
              {filterPanel}
            </div>
          ) : null}
          <VirtualRows rows={rows} estimate={180} className={styles.list} label={searching ? '搜索结果' : `${TAB_LABELS[current]}列表`} />
        </>
      )}

      {notes.overlays}
      {reviewEditor ? <ReviewEditor key={reviewEditor.key} request={reviewEditor.request} planProgress={planProgress} now={now} onClose={() => setReviewEditor(null)} /> : null}
      {reviewMenu ? (
        <CardContextMenu
          x={reviewMenu.x}
          y={reviewMenu.y}
          onClose={() => setReviewMenu(null)}
          items={[
            { label: reviewMenu.review.kind === 'TEMPLATE' ? '编辑模板' : '编辑复盘', onClick: () => openReview({ mode: 'edit', review: reviewMenu.review }) },
            ...(reviewMenu.review.kind === 'ENTRY' ? [{ label: '复制为新复盘', onClick: () => openReview({ mode: 'copy', review: reviewMenu.review }) }] : []),
            { label: '删除', danger: true, onClick: () => setDeletingReview(reviewMenu.review) },
          ]}
        />
      ) : null}
      {deletingReview ? (
        <ConfirmSheet
          title="删除复盘"
          text="删除后将不再显示在记录列表。"
          onClose={() => setDeletingReview(null)}
          actions={[
            { label: '取消', onClick: () => setDeletingReview(null) },
            { label: '删除', danger: true, onClick: () => {
              void store.saveEntities({ journal_reviews: [deleteReviewRow(deletingReview, now())] }, '已删除');
              setDeletingReview(null);
            } },
          ]}
        />
      ) : null}
      {settingsOpen ? (
        <Sheet title="记录页标签" onClose={() => setSettingsOpen(false)}>
          <ul className={styles.tabSettings}>
            {tabs.map((t, i) => (
              <li key={t.id}>
                <span>{TAB_LABELS[t.id]}</span>
                <Button autoInsertSpace={false} size="small" disabled={i === 0} onClick={() => void saveTabs(changeTabs(tabs, { move: { id: t.id, by: -1 } }))}>上移</Button>
                <Button autoInsertSpace={false} size="small" disabled={i === tabs.length - 1} onClick={() => void saveTabs(changeTabs(tabs, { move: { id: t.id, by: 1 } }))}>下移</Button>
                <Switch aria-label={`显示${TAB_LABELS[t.id]}`} checked={t.visible} onChange={() => void saveTabs(changeTabs(tabs, { toggle: t.id }))} />
              </li>
            ))}
          </ul>
        </Sheet>
      ) : null}
      {preview ? <ImagePreviewLayer url={preview} onClose={() => setPreview(null)} /> : null}
    </section>
  );
}

