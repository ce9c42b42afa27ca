// The sidebar of task lists: one button per list with its count, a context menu, and ordering
// by pointer drag.
import { useEffect, useMemo, useRef, useState } from 'react';
import { Modal } from 'antd';
import { Plus } from 'lucide-react';
import { CardContextMenu, EventIcon } from '../ui';
import { TASK_LIST_TYPE_LABELS, taskListIconKey } from './task_lists';
import {
  DRAG_THRESHOLD_PX, moveIdNextTo, sameOrder, sidebarOrder, taskListDeleteText, type SidebarEntry,
} from './tasks_page_rules';
import styles from './TasksPage.module.css';
import { listenToDrag } from './window_drag_listeners';

type ListRow = Record<string, unknown> & { id: string; name?: string };

export interface TaskListSidebarProps {
  normalLists: SidebarEntry<ListRow>[];
  todoLists: SidebarEntry<ListRow>[];
  goalLists: SidebarEntry<ListRow>[];
  onSelect(list: ListRow): void;
  onAddList(): void;
  onEditList(list: ListRow): void;
  onDeleteList(list: ListRow): void;
  onReorder(ids: string[]): void;
}

export function TaskListButton({
  entry,
  dragging,
  dropHint,
  onClick,
  onContextMenu,
  onPointerDown,
  buttonRef,
}: {
  entry: SidebarEntry<ListRow>;
  dragging: boolean;
  dropHint: boolean;
  onClick(): void;
  onContextMenu(x: number, y: number): void;
  onPointerDown(e: React.PointerEvent): void;
  buttonRef(el: HTMLButtonElement | null): void;
}) {
  const { list, count, selected, type } = entry;
  return (
    <button
      ref={buttonRef}
      type="button"
      className={styles.listButton}
      data-kind={type}
      data-list-id={list.id}
      data-selected={selected ? 'true' : undefined}
      data-dragging={dragging ? 'true' : undefined}
      data-drop-hint={dropHint ? 'true' : undefined}
      aria-current={selected ? 'true' : undefined}
      onClick={onClick}
      onPointerDown={onPointerDown}
      onContextMenu={(e) => {
        e.preventDefault();
        onContextMenu(e.clientX, e.clientY);
      }}
    >
      <EventIcon icon={taskListIconKey(list)} className={styles.listIcon} />
      <span className={styles.listText}>
        <span className={styles.listName}>{list.name}</span>
        <span className={styles.listType}>{TASK_LIST_TYPE_LABELS[type]}</span>
      </span>
      {count > 0 ? <span className={styles.listCount}>{count}</span> : null}
    </button>
  );
}

export function TaskListSidebar({ normalLists, todoLists, goalLists, onSelect, onAddList, onEditList, onDeleteList, onReorder }: TaskListSidebarProps) {
  const entries = useMemo(() => sidebarOrder([normalLists, todoLists, goalLists]), [normalLists, todoLists, goalLists]);
  const ids = entries.map((e) => e.list.id);
  const [pending, setPendingState] = useState<string[] | null>(null);
  const pendingRef = useRef<string[] | null>(null);
  const setPending = (order: string[] | null) => {
    pendingRef.current = order;
    setPendingState(order);
  };
  const [drag, setDrag] = useState<{ id: string; over: string | null } | null>(null);
  const [menu, setMenu] = useState<{ list: ListRow; x: number; y: number } | null>(null);
  const [confirm, setConfirm] = useState<SidebarEntry<ListRow> | null>(null);
  const buttons = useRef(new Map<string, HTMLButtonElement>());
  const justDragged = useRef(false);
  const track = useRef<{ id: string; x: number; y: number; started: boolean } | null>(null);
  const idsKey = ids.join('|');
  // A pending order is dropped when the lists change while no drag runs.
  useEffect(() => {
    if (!track.current) setPending(null);
  }, [idsKey]);

  const shown = pending && sameOrder([...pending].sort(), [...ids].sort()) ? pending : ids;
  const byId = new Map(entries.map((e) => [e.list.id, e]));

  useEffect(() => {
    const end = (commit: boolean) => {
      const t = track.current;
      track.current = null;
      document.body.style.cursor = '';
      document.body.style.userSelect = '';
      if (!t?.started) return;
      justDragged.current = true;
      setTimeout(() => {
        justDragged.current = false;
      }, 0);
      setDrag(null);
      const order = pendingRef.current;
      if (commit && order && !sameOrder(order, ids)) onReorder(order);
      else setPending(null);
    };
    const move = (e: PointerEvent) => {
      const t = track.current;
      if (!t) return;
      if (!t.started) {
        if (Math.hypot(e.clientX - t.x, e.clientY - t.y) < DRAG_THRESHOLD_PX) return;
        t.started = true;
        document.body.style.cursor = 'grabbing';
        document.body.style.userSelect = 'none';
        setDrag({ id: t.id, over: null });
      }
      for (const [id, el] of buttons.current) {
        if (id === t.id) continue;
        const r = el.getBoundingClientRect();
        if (e.clientY >= r.top && e.clientY < r.bottom) {
          const after = e.clientY >= r.top + r.height / 2;
          setPending(moveIdNextTo(pendingRef.current ?? ids, t.id, id, after));
          setDrag({ id: t.id, over: id });
          break;
        }
      }
    };
    const up = () => end(true);
    const cancel = () => end(false);
    const key = (e: KeyboardEvent) => {
      if (e.key === 'Escape' && track.current) end(false);
    };
    return listenToDrag({ move, up, cancel, key });
  }, [idsKey, onReorder]); // eslint-disable-line react-hooks/exhaustive-deps

  return (
    <div className={styles.sidebar} data-guide="task-lists">
      <div className={styles.sidebarHeading}>
        <span>清单</span>
        <button type="button" className={styles.addList} data-guide="task-list-create" title="新建清单" aria-label="新建清单" onClick={onAddList}>
          <Plus size={16} aria-hidden="true" />
        </button>
      </div>
      {entries.length === 0 ? <p className={styles.sidebarEmpty}>暂无清单</p> : null}
      <nav className={styles.listButtons} aria-label="清单">
        {shown.map((id) => {
          const entry = byId.get(id)!;
          return (
            <TaskListButton
              key={id}
              entry={entry}
              dragging={drag?.id === id}
              dropHint={drag?.over === id}
              buttonRef={(el) => {
                if (el) buttons.current.set(id, el);
                else buttons.current.delete(id);
              }}
              onClick={() => {
                if (!justDragged.current) onSelect(entry.list);
              }}
              onContextMenu={(x, y) => setMenu({ list: entry.list, x, y })}
              onPointerDown={(e) => {
                if (e.button !== 0 || entries.length < 2) return;
                track.current = { id, x: e.clientX, y: e.clientY, started: false };
              }}
            />
          );
        })}
      </nav>
      {menu ? (
        <CardContextMenu
          x={menu.x}
          y={menu.y}
          onClose={() => setMenu(null)}
          items={[
            { label: '编辑', onClick: () => onEditList(menu.list) },
            { label: '删除', danger: true, onClick: () => setConfirm(byId.get(menu.list.id) ?? null) },
          ]}
        />
      ) : null}
      <Modal
        open={confirm !== null}
        title="删除清单？"
        okText="删除"
        cancelText="取消"
        okButtonProps={{ danger: true }}
        onCancel={() => setConfirm(null)}
        onOk={() => {
          const entry = confirm;
          setConfirm(null);
          if (entry) onDeleteList(entry.list);
        }}
      >
        {confirm ? taskListDeleteText(String(confirm.list.name ?? ''), confirm.type) : null}
      </Modal>
    </div>
  );
}
