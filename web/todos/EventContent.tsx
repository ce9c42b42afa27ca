// The content of a normal list: header with the "新建" menu, the card grid and the detail pane
// beside it or in a drawer.
import { Fragment, useEffect, useEffectEvent, useRef, useState, type ReactNode } from 'react';
import { Modal } from 'antd';
import { CardContextMenu, DetailDrawer, type CardMenuItem } from '../ui';
import { CountdownSection, type Countdown } from '../events';
import { logSleep } from '../health';
import { diagnosticId } from '../core/redaction';
import { ListHeader } from './ListHeader';
import { EmptyDetailPane, useElementWidth } from './TodoContent';
import { EventCardGrid } from './EventCardGrid';
import type { EventCardItem } from './tasks_page_model';
import { useSplitPaneWidth } from './split_pane';
import {
  EVENT_SPLIT_BREAKPOINT, MIN_EVENT_GRID_WIDTH, cardDeleteText, createMenuEntries, createMenuPosition, type CreateMenuKey,
} from './tasks_page_rules';
import styles from './TasksPage.module.css';
import viewStyles from './TodoViews.module.css';

type Row = Record<string, unknown> & { id: string };
export type EventSelectionKind = 'event' | 'countdown' | 'water' | 'weight' | 'sleep' | 'ledger' | 'period';
export interface EventSelection {
  kind: EventSelectionKind;
  id: string;
}
type MenuKind = 'event' | 'countdown' | 'water' | 'weight' | 'sleep';
/** A water, weight or sleep goal with its records. */
export interface HealthCard {
  goal: Record<string, unknown>;
  records: Record<string, unknown>[];
}

/** A card whose own drawing comes with its section; until then its kind and name. */
export interface PlainCardItem {
  id: string;
  name: string;
}

/** What a card drawn by its own section gets from the grid. */
export interface CardUi {
  selected: boolean;
  onSelect(): void;
  onContextMenu(x: number, y: number): void;
}
export type RenderSectionCard = (kind: 'water' | 'weight' | 'sleep' | 'period', id: string, ui: CardUi) => ReactNode;

export interface EventContentActions {
  onCreate(key: CreateMenuKey): void;
  onEventAction(event: Row, day?: string): void;
  onEdit(kind: MenuKind, row: Row): void;
  onMove(kind: MenuKind, row: Row, taskListId: string): void;
  onDelete(kind: MenuKind, row: Row): void;
  reorderEvents(input: { taskListId: string; eventIds: string[] }): void;
  saveCountdown?(countdown: Countdown): void;
}

export interface EventContentProps {
  list: Row & { name?: string };
  /** The normal lists: "移动到" offers the others. */
  moveTargets: ReadonlyArray<Row & { name?: string }>;
  eventCards: EventCardItem[];
  countdowns: Row[];
  waterGoal: HealthCard | null;
  weightGoal: HealthCard | null;
  sleepGoal: HealthCard | null;
  /** The ledger books' cards, drawn by the ledger section, and whether a book is still on this list. */
  ledger?: { cards: ReactNode; exists(bookId: string): boolean };
  periodCards?: PlainCardItem[];
  /** The note group cards, drawn by the notes section. */
  noteCards?: ReactNode;
  weekRecordCount: number;
  actions: EventContentActions;
  /** The detail of a selection: the event detail pane, or the ledger and period sections' panes. */
  renderDetail(selection: EventSelection, onClose: () => void): ReactNode;
  /** The countdown in the edit dialog ("new" for a new one), held by the page so its pane can open it too. */
  countdownEditing?: 'new' | Row | null;
  onCountdownEditingChange?(editing: 'new' | Row | null): void;
  /** The health and cycle cards as their sections draw them; a plain card with kind and name without. */
  renderCard?: RenderSectionCard;
  /** A card to select once it is there (a card just created). */
  selectRequest?: EventSelection | null;
  /** The selected card, when the page holds it (a section's cards select through the page). */
  selection?: EventSelection | null;
  onSelectionChange?(selection: EventSelection | null): void;
  now?: number;
}

const titleOf = (row: Row, key = 'title') => String(row[key] ?? row.name ?? '');

function PlainCard({ kind, label, name, selected, onClick, onContextMenu }: { kind: string; label: string; name: string; selected: boolean; onClick(): void; onContextMenu?: (x: number, y: number) => void }) {
  return (
    <div
      role="button"
      tabIndex={0}
      className={styles.plainCard}
      data-card-kind={kind}
      data-selected={selected ? 'true' : undefined}
      onClick={onClick}
      onKeyDown={(e) => e.key === 'Enter' && onClick()}
      onContextMenu={(e) => {
        e.preventDefault();
        onContextMenu?.(e.clientX, e.clientY);
      }}
    >
      <span className={styles.plainKind}>{label}</span>
      <span className={styles.cardName}>{name}</span>
    </div>
  );
}

export function EventContent(props: EventContentProps) {
  const { list, moveTargets, eventCards, countdowns, waterGoal, weightGoal, sleepGoal, weekRecordCount, actions, renderDetail, now } = props;
  const [ownSelection, setOwnSelection] = useState<EventSelection | null>(null);
  const selection = props.selection !== undefined ? props.selection : ownSelection;
  const setSelection = props.onSelectionChange ?? setOwnSelection;
  const [createMenu, setCreateMenu] = useState<{ x: number; y: number } | null>(null);
  const [menu, setMenu] = useState<{ kind: MenuKind; row: Row; x: number; y: number } | null>(null);
  const [confirm, setConfirm] = useState<{ kind: MenuKind; row: Row } | null>(null);
  const root = useRef<HTMLDivElement>(null);
  const splitRoot = useRef<HTMLDivElement>(null);
  const width = useElementWidth(root);
  const split = width >= EVENT_SPLIT_BREAKPOINT;
  const pane = useSplitPaneWidth(split, splitRoot, 'eventListRatio', MIN_EVENT_GRID_WIDTH);

  const exists = (s: EventSelection): boolean => {
    switch (s.kind) {
      case 'event':
        return eventCards.some((c) => String(c.event.id) === s.id);
      case 'countdown':
        return countdowns.some((c) => c.id === s.id);
      case 'water':
        return String(waterGoal?.goal.id) === s.id;
      case 'weight':
        return String(weightGoal?.goal.id) === s.id;
      case 'sleep':
        return String(sleepGoal?.goal.id) === s.id;
      case 'ledger':
        return props.ledger?.exists(s.id) ?? false;
      default:
        return (props.periodCards ?? []).some((b) => b.id === s.id);
    }
  };
  // The parent's setter may be a new arrow each render; only these changes select.
  const selectNow = useEffectEvent((s: EventSelection | null) => setSelection(s));
  useEffect(() => selectNow(null), [list.id]);
  const request = props.selectRequest ?? null;
  useEffect(() => {
    if (request) selectNow(request);
  }, [request]);
  // One line when the facts of the list's sleep card change; ids only as hashed references.
  const sleepFacts = JSON.stringify({
    list: diagnosticId(list.id),
    card: sleepGoal ? diagnosticId(sleepGoal.goal.id) : null,
    status: sleepGoal?.goal.status ?? null,
    records: sleepGoal?.records.length ?? 0,
  });
  useEffect(() => logSleep('清单卡片', JSON.parse(sleepFacts), { once: true }), [sleepFacts]);
  const selectionGone = selection !== null && !exists(selection);
  useEffect(() => {
    if (selectionGone) selectNow(null);
  }, [selectionGone]);

  const others = moveTargets.filter((l) => l.id !== list.id);
  const openMenu = (kind: MenuKind, row: Row, x: number, y: number) => setMenu({ kind, row, x, y });
  const menuItems = (kind: MenuKind, row: Row): CardMenuItem[] => {
    const items: CardMenuItem[] = [{ label: kind === 'event' || kind === 'countdown' ? '编辑' : '设置', onClick: () => actions.onEdit(kind, row) }];
    if (others.length) {
      items.push({ label: '移动到', submenu: others.map((l) => ({ label: String(l.name ?? ''), onClick: () => actions.onMove(kind, row, l.id) })) });
    }
    items.push({ label: '删除', danger: true, onClick: () => setConfirm({ kind, row }) });
    return items;
  };
  const select = (kind: EventSelectionKind, id: string) => setSelection({ kind, id });
  const isSel = (kind: EventSelectionKind, id: string) => selection?.kind === kind && selection.id === id;

  const healthCard = (kind: 'water' | 'weight' | 'sleep', card: HealthCard | null, label: string, fallback: string) => {
    if (!card) return null;
    const row = { ...card.goal, id: String(card.goal.id) };
    if (props.renderCard) {
      return props.renderCard(kind, row.id, { selected: isSel(kind, row.id), onSelect: () => select(kind, row.id), onContextMenu: (x, y) => openMenu(kind, row, x, y) });
    }
    return (
      <PlainCard key={`${kind}-${row.id}`} kind={kind} label={label} name={titleOf(row) || fallback} selected={isSel(kind, row.id)} onClick={() => select(kind, row.id)} onContextMenu={(x, y) => openMenu(kind, row, x, y)} />
    );
  };

  const grid = (
    <div className={styles.gridScroller}>
      <EventCardGrid
        items={eventCards}
        selectedEventId={selection?.kind === 'event' ? selection.id : null}
        onAddEvent={() => actions.onCreate('event')}
        onEventAction={(event, day) => actions.onEventAction({ ...event, id: String(event.id) }, day)}
        onSelectEvent={(event) => select('event', String(event.id))}
        onEventContextMenu={(event, x, y) => openMenu('event', { ...event, id: String(event.id) }, x, y)}
        onReorderEvents={(eventIds) => actions.reorderEvents({ taskListId: list.id, eventIds })}
        now={now}
      >
        <CountdownSection
          list={list}
          countdowns={countdowns}
          editing={props.countdownEditing ?? null}
          selectedId={selection?.kind === 'countdown' ? selection.id : null}
          onEditingChange={(editing) => props.onCountdownEditingChange?.(editing)}
          onSave={(c) => actions.saveCountdown?.(c)}
          onDelete={(c) => actions.onDelete('countdown', c)}
          onSelect={(c) => select('countdown', c.id)}
          onContextMenu={(c, x, y) => openMenu('countdown', c, x, y)}
          now={now}
        />
        {healthCard('water', waterGoal, '喝水', '喝水')}
        {healthCard('weight', weightGoal, '体重', '体重')}
        {healthCard('sleep', sleepGoal, '起床睡觉', '起床睡觉打卡')}
        {props.ledger?.cards}
        {(props.periodCards ?? []).map((b) =>
          props.renderCard ? (
            <Fragment key={`period-${b.id}`}>
              {props.renderCard('period', b.id, { selected: isSel('period', b.id), onSelect: () => select('period', b.id), onContextMenu: () => undefined })}
            </Fragment>
          ) : (
          <PlainCard key={`period-${b.id}`} kind="period" label="生理期" name={b.name} selected={isSel('period', b.id)} onClick={() => select('period', b.id)} />
          ),
        )}
        {props.noteCards}
      </EventCardGrid>
    </div>
  );

  const detail = selection ? renderDetail(selection, () => setSelection(null)) : null;
  return (
    <div className={viewStyles.content} ref={root}>
      <ListHeader
        title={String(list.name ?? '')}
        subtitle={
          <>
            普通清单 · {eventCards.length} 个事件 · 本周 <strong>{weekRecordCount}</strong> 次记录
          </>
        }
        actions={
          <button
            type="button"
            className={styles.createButton}
            aria-haspopup="menu"
            onClick={(e) => {
              const r = e.currentTarget.getBoundingClientRect();
              setCreateMenu(createMenu ? null : createMenuPosition(r));
            }}
          >
            新建
          </button>
        }
      />
      {split ? (
        <div className={viewStyles.split} ref={splitRoot} style={{ gridTemplateColumns: pane.columns }}>
          {grid}
          <div
            role="separator"
            aria-orientation="vertical"
            aria-label="调整列表宽度"
            className={viewStyles.resizer}
            data-dragging={pane.dragging ? 'true' : undefined}
            data-window-drag="ignore"
            onMouseDown={pane.onDragStart}
          />
          <div className={viewStyles.pane} data-testid="event-detail-column">
            {detail ?? <EmptyDetailPane icon="mdi:cursor-default-click-outline" title="未选择卡片" text="点击左侧事件或倒数日，在这里查看记录与详情" />}
          </div>
        </div>
      ) : (
        <div className={viewStyles.single}>{grid}</div>
      )}
      {!split && detail ? (
        <DetailDrawer label="卡片详情" onClose={() => setSelection(null)}>
          {detail}
        </DetailDrawer>
      ) : null}
      {createMenu ? (
        <CardContextMenu
          x={createMenu.x}
          y={createMenu.y}
          onClose={() => setCreateMenu(null)}
          items={createMenuEntries({ water: Boolean(waterGoal), weight: Boolean(weightGoal), sleep: Boolean(sleepGoal) }).map((entry) => ({
            label: entry.label,
            onClick: () => actions.onCreate(entry.key),
          }))}
        />
      ) : null}
      {menu ? <CardContextMenu x={menu.x} y={menu.y} items={menuItems(menu.kind, menu.row)} onClose={() => setMenu(null)} /> : null}
      <Modal
        open={confirm !== null}
        title="删除"
        okText="删除"
        cancelText="取消"
        okButtonProps={{ danger: true }}
        onCancel={() => setConfirm(null)}
        onOk={() => {
          const c = confirm;
          setConfirm(null);
          if (c) actions.onDelete(c.kind, c.row);
        }}
      >
        {confirm ? cardDeleteText(confirm.kind, confirm.kind === 'event' ? String(confirm.row.name ?? '') : String(confirm.row.card_title ?? confirm.row.title ?? '')) : null}
      </Modal>
    </div>
  );
}
