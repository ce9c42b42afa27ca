// One line to add a todo to a list, with chips for the list, the due day and the priority. The
// main window creates it (request "tray-create-todo").
import { Calendar, Flag, List } from 'lucide-react';
import { useRef, useState, type FocusEvent, type KeyboardEvent } from 'react';
import { DateField } from '../ui';
import type { Bridge } from '../core/bridge';
import { emitCreateTodo, readSelectedListId, writeSelectedListId } from '../focus';
import { type TrayTasksSnapshot } from './tray_read_models';
import { QUADRANT_OPTIONS, TODO_QUADRANT_COLORS, type TodoQuadrant } from '../todos';
import { dateChipLabel, QUICK_DATE_CHOICES, quickAddTarget, quickDate, type QuickDateChoice } from './tray_model';
import styles from './Tray.module.css';

type Menu = 'list' | 'date' | 'priority' | null;
const DEFAULT_QUADRANT: TodoQuadrant = 'NOT_URGENT_NOT_IMPORTANT';

export function TrayQuickAdd({ tasks, today, bridge }: { tasks: TrayTasksSnapshot; today: string; bridge: Bridge }) {
  const [storedList, setStoredList] = useState(() => readSelectedListId(bridge));
  const [name, setName] = useState('');
  // undefined: no choice yet, so the due day follows today.
  const [due, setDue] = useState<string | null | undefined>(undefined);
  const [quadrant, setQuadrant] = useState<TodoQuadrant>(DEFAULT_QUADRANT);
  const [menu, setMenu] = useState<Menu>(null);
  const field = useRef<HTMLInputElement>(null);
  const target = quickAddTarget(tasks, storedList);
  const dueDate = due === undefined ? today : due;

  const chosen = () => {
    setMenu(null);
    field.current?.focus();
  };
  const chooseList = (id: string) => {
    setStoredList(id);
    writeSelectedListId(id, bridge);
    chosen();
  };
  const chooseDate = (choice: QuickDateChoice) => {
    setDue(quickDate(choice, today));
    chosen();
  };
  const submit = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
    const trimmed = name.trim();
    if (!trimmed || !target) return;
    emitCreateTodo({ taskListId: target.id, name: trimmed, dueDate, quadrant }, bridge);
    setName('');
    setDue(undefined);
    setQuadrant(DEFAULT_QUADRANT);
    setMenu(null);
  };
  const onBlur = (event: FocusEvent<HTMLDivElement>) => {
    if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setMenu(null);
  };
  const toggle = (which: Menu) => setMenu(menu === which ? null : which);
  const flagged = quadrant !== DEFAULT_QUADRANT;

  return (
    <div className={styles.quickAdd} onBlur={onBlur} data-testid="tray-quick-add">
      <input
        ref={field}
        className={styles.quickInput}
        value={name}
        disabled={!target}
        placeholder={target ? `添加任务至“${target.name}”，回车即可创建` : '主窗口暂无待办清单'}
        aria-label="快速添加待办"
        onChange={(event) => setName(event.target.value)}
        onKeyDown={submit}
      />
      {target && (
        <div className={styles.chips}>
          {tasks.lists.length > 1 && (
            <button type="button" className={styles.chip} title={`清单：${target.name}`} onClick={() => toggle('list')}>
              <List size={12} />
              {target.name}
            </button>
          )}
          <button type="button" className={styles.chip} title="截止日期" onClick={() => toggle('date')}>
            <Calendar size={12} />
            {dateChipLabel(dueDate, today)}
          </button>
          <button
            type="button"
            className={styles.chip}
            title="优先级"
            aria-label="优先级"
            data-quadrant={quadrant}
            onClick={() => toggle('priority')}
          >
            <Flag size={12} color={flagged ? TODO_QUADRANT_COLORS[quadrant] : undefined} fill={flagged ? TODO_QUADRANT_COLORS[quadrant] : 'none'} />
          </button>
        </div>
      )}
      {menu === 'list' && (
        <div className={styles.chipMenu} role="menu" aria-label="选择清单">
          {tasks.lists.map((list) => (
            <button key={list.id} type="button" role="menuitem" className={styles.menuItem} onClick={() => chooseList(list.id)}>
              {list.name}
            </button>
          ))}
        </div>
      )}
      {menu === 'date' && (
        <div className={styles.chipMenu} role="menu" aria-label="截止日期">
          {QUICK_DATE_CHOICES.map((choice) => (
            <button key={choice.id} type="button" role="menuitem" className={styles.menuItem} onClick={() => chooseDate(choice.id)}>
              {choice.label}
            </button>
          ))}
          <DateField
            className={styles.dateInput}
            aria-label="选择日期"
            placeholder="选择日期"
            value={dueDate ?? ''}
            onChange={(day) => {
              if (!day) return;
              setDue(day);
              chosen();
            }}
          />
        </div>
      )}
      {menu === 'priority' && (
        <div className={styles.chipMenu} role="menu" aria-label="优先级">
          {QUADRANT_OPTIONS.map((option) => (
            <button
              key={option.value}
              type="button"
              role="menuitem"
              className={styles.menuItem}
              onClick={() => {
                setQuadrant(option.value);
                chosen();
              }}
            >
              <Flag size={12} color={TODO_QUADRANT_COLORS[option.value]} fill={TODO_QUADRANT_COLORS[option.value]} /> {option.label}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
