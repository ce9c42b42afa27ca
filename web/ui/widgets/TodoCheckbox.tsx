// The check box of todos. Its click filter lets only a primary press or Space toggle
// it, so a right click or Ctrl-click opens the card's context menu instead.
import { useEffect, useMemo, useRef, type InputHTMLAttributes, type SyntheticEvent } from 'react';
import styles from './TodoCheckbox.module.css';

export const PRIORITY_COLORS = {
  URGENT_IMPORTANT: 'var(--todo-priority-urgent-important)',
  NOT_URGENT_IMPORTANT: 'var(--todo-priority-important)',
  URGENT_NOT_IMPORTANT: 'var(--todo-priority-urgent)',
  NOT_URGENT_NOT_IMPORTANT: 'var(--todo-priority-none)',
} as const;

export type TodoPriority = keyof typeof PRIORITY_COLORS;

type Press = { ctrlKey: boolean; button: number; preventDefault(): void };
type Click = Press & { detail: number; stopPropagation(): void };

export interface TodoCheckboxActivation {
  onPress(event: Press): void;
  onContextMenu(): void;
  onKeyDown(event: { key: string; ctrlKey: boolean }): void;
  onClick(event: Click): void;
  /** True when the pending change may reach the owner; every change disarms. */
  takeChange(): boolean;
}

export function createTodoCheckboxActivation(): TodoCheckboxActivation {
  let armed = false;
  let secondary = false;
  const isSecondary = (event: Press) => event.ctrlKey || event.button !== 0;
  return {
    onPress(event) {
      secondary = isSecondary(event);
      armed = !secondary;
      if (!armed) event.preventDefault();
    },
    onContextMenu() {
      armed = false;
      secondary = true;
    },
    onKeyDown(event) {
      if (event.key === ' ' && !event.ctrlKey) {
        armed = true;
        secondary = false;
      }
    },
    onClick(event) {
      if (secondary || isSecondary(event)) {
        event.stopPropagation();
        event.preventDefault();
        return;
      }
      if (event.detail === 0) armed = true;
    },
    takeChange() {
      const ok = armed && !secondary;
      armed = false;
      return ok;
    },
  };
}

export interface TodoCheckboxProps extends Omit<InputHTMLAttributes<HTMLInputElement>, 'onChange' | 'type'> {
  checked: boolean;
  disabled?: boolean;
  indeterminate?: boolean;
  onChange?: (checked: boolean, event: SyntheticEvent<HTMLInputElement>) => void;
  priority?: TodoPriority;
}

export function TodoCheckbox({ checked, disabled, indeterminate, onChange, priority, className, ...rest }: TodoCheckboxProps) {
  const activation = useMemo(createTodoCheckboxActivation, []);
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (input.current) input.current.indeterminate = Boolean(indeterminate);
  }, [indeterminate]);
  const style = priority ? ({ '--todo-priority': PRIORITY_COLORS[priority] } as React.CSSProperties) : undefined;
  return (
    <span
      className={[styles.checkbox, className].filter(Boolean).join(' ')}
      data-priority={priority}
      style={style}
      onPointerDownCapture={(e) => activation.onPress(e)}
      onMouseDownCapture={(e) => activation.onPress(e)}
      onContextMenuCapture={() => activation.onContextMenu()}
      onKeyDownCapture={(e) => activation.onKeyDown(e)}
      onClickCapture={(e) => activation.onClick(e)}
    >
      <input
        {...rest}
        ref={input}
        type="checkbox"
        className={styles.input}
        checked={checked}
        disabled={disabled}
        onChange={(event) => {
          if (activation.takeChange()) onChange?.(event.currentTarget.checked, event);
        }}
      />
      <span className={styles.box} aria-hidden="true" />
      <span className={styles.ring} aria-hidden="true" data-focus-ring="" />
    </span>
  );
}
