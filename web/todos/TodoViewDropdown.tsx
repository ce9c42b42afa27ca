// The "更多" menu of the todo content: the three views and the completed switch.
import { useRef, useState } from 'react';
import { Eye, EyeOff, KanbanSquare, LayoutGrid, List } from 'lucide-react';
import { TodoActionIcon, useDismiss, useGuideMenu } from '../ui';
import { TODO_VIEW_MODE_OPTIONS, type TodoViewModeName } from './todo_views';
import styles from './TodoViews.module.css';

const MODE_ICONS = { list: List, board: KanbanSquare, quadrant: LayoutGrid } as const;

export interface TodoViewDropdownProps {
  value: TodoViewModeName;
  onChange(mode: TodoViewModeName): void;
  showCompleted?: boolean;
  onToggleCompleted?: () => void;
}

export function TodoViewDropdown({ value, onChange, showCompleted, onToggleCompleted }: TodoViewDropdownProps) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const button = useRef<HTMLButtonElement>(null);
  // An interface guide may hold the panel open to show what it holds.
  const heldOpen = useGuideMenu(button, () => setOpen(false));
  const shown = open || heldOpen;
  useDismiss(open, root, () => setOpen(false));
  return (
    <div className={styles.dropdown} ref={root}>
      <button
        ref={button}
        type="button"
        className={styles.iconButton}
        title="更多"
        aria-label="待办视图与显示设置"
        aria-expanded={shown}
        data-guide="todo-menu"
        onClick={() => setOpen((v) => !v)}
      >
        <TodoActionIcon name="more" />
      </button>
      {shown ? (
        <div className={styles.panel} role="menu">
          <div className={styles.panelLabel}>视图</div>
          <div data-guide="todo-views">
            {TODO_VIEW_MODE_OPTIONS.map((option) => {
              const Icon = MODE_ICONS[option.value];
              return (
                <button
                  key={option.value}
                  type="button"
                  role="menuitemradio"
                  aria-checked={value === option.value}
                  className={styles.panelItem}
                  data-active={value === option.value ? 'true' : undefined}
                  onClick={() => {
                    setOpen(false);
                    onChange(option.value);
                  }}
                >
                  <Icon size={14} aria-hidden="true" />
                  {option.label}
                </button>
              );
            })}
          </div>
          {onToggleCompleted ? (
            <>
              <div className={styles.panelDivider} />
              <button
                type="button"
                role="menuitem"
                className={styles.panelItem}
                data-guide="todo-completed"
                onClick={() => {
                  setOpen(false);
                  onToggleCompleted();
                }}
              >
                {showCompleted ? <EyeOff size={14} aria-hidden="true" /> : <Eye size={14} aria-hidden="true" />}
                {showCompleted ? '隐藏已完成' : '显示已完成'}
              </button>
            </>
          ) : null}
        </div>
      ) : null}
    </div>
  );
}
