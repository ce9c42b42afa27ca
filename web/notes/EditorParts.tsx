// Pieces both editors share: the question sheets, a picture line of a body, toolbar buttons
// that leave the caret where it is, and the guard that keeps unsaved text from a closing page.
import { type ReactNode, useEffect } from 'react';
import { Button } from 'antd';
import { Minus, Plus, Trash2 } from 'lucide-react';
import { AttachmentImage, Sheet } from '../ui';
import type { ImageControls } from './RichEditor';
import styles from './NoteEditor.module.css';

export interface SheetAction {
  label: string;
  onClick(): void;
  primary?: boolean;
  danger?: boolean;
  disabled?: boolean;
}

/** A small question sheet above whatever opened it. */
export function ConfirmSheet({ title, text, actions, onClose }: { title: string; text?: ReactNode; actions: SheetAction[]; onClose(): void }) {
  return (
    <Sheet title={title} onClose={onClose}>
      {text ? <p className={styles.confirmText}>{text}</p> : null}
      <div className={styles.confirmActions}>
        {actions.map((a) => (
          <Button autoInsertSpace={false} key={a.label} type={a.primary || a.danger ? 'primary' : 'default'} danger={a.danger} disabled={a.disabled} onClick={a.onClick}>
            {a.label}
          </Button>
        ))}
      </div>
    </Sheet>
  );
}

const keep = (fn: () => void) => (event: React.MouseEvent) => {
  // Pressed with the mouse without taking the focus from the text.
  event.preventDefault();
  event.stopPropagation();
  fn();
};

/** A picture line: its width as a share of the editor, and its three buttons. */
export function BodyImageFigure({ id, width, controls, alt }: { id: string; width: number | undefined; controls: ImageControls; alt: string }) {
  const w = width ?? 1;
  return (
    <figure className={styles.figure} style={{ width: `${Math.round(w * 100)}%` }} data-image-id={id}>
      <AttachmentImage id={id} alt={alt} className={styles.figureImage} fit="contain" />
      <div className={styles.figureTools}>
        <button type="button" aria-label="缩小" title="缩小" onMouseDown={keep(() => controls.resize(Math.max(0.3, w - 0.2)))} onClick={(e) => e.preventDefault()}>
          <Minus size={14} />
        </button>
        <button type="button" aria-label="放大" title="放大" onMouseDown={keep(() => controls.resize(w + 0.2 >= 1 ? 1 : w + 0.2))} onClick={(e) => e.preventDefault()}>
          <Plus size={14} />
        </button>
        <button type="button" aria-label="删除" title="删除" onMouseDown={keep(() => controls.remove())} onClick={(e) => e.preventDefault()}>
          <Trash2 size={14} />
        </button>
      </div>
    </figure>
  );
}

/** A toolbar button that acts on mouse press, so the editor keeps its selection. */
export function ToolButton({ label, active, disabled, onPress, children }: { label: string; active?: boolean; disabled?: boolean; onPress(): void; children: ReactNode }) {
  return (
    <button
      type="button"
      className={styles.tool}
      aria-label={label}
      title={label}
      aria-pressed={active === undefined ? undefined : active}
      disabled={disabled}
      onMouseDown={(e) => {
        e.preventDefault();
        if (!disabled) onPress();
      }}
      onKeyDown={(e) => {
        if (e.key === 'Enter' || e.key === ' ') {
          e.preventDefault();
          if (!disabled) onPress();
        }
      }}
    >
      {children}
    </button>
  );
}

/** While there are unsaved changes, leaving or reloading the page asks first. */
export function useUnloadGuard(changed: boolean): void {
  useEffect(() => {
    if (!changed) return;
    const ask = (event: BeforeUnloadEvent) => {
      event.preventDefault();
      event.returnValue = '';
    };
    window.addEventListener('beforeunload', ask);
    return () => window.removeEventListener('beforeunload', ask);
  }, [changed]);
}
