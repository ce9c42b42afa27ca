// The frame of the editors (records, events, lists, todos): a modal dialog of the component
// library, so that pickers, drop-downs and questions opened from it stack above it and Escape
// closes only the top one. Closing an editor that holds changes asks first, and so does
// leaving the page while it is open.
import { Modal } from 'antd';
import { useCallback, useEffect, useRef, type ReactNode } from 'react';
import { askConfirm } from './ConfirmDialog';
import styles from './EditorDialog.module.css';

export const DISCARD_TITLE = '放弃未保存的修改？';
export const DISCARD_TEXT = '关闭后，这次填写的内容不会保存。';

export interface CloseGuard {
  /** Closes at once when nothing changed, else asks first (in the window's own question dialog). */
  requestClose(): void;
}

/** Asks before an editor with changes is closed; while it has changes, leaving the page asks too. */
export function useCloseGuard(dirty: boolean, onClose: () => void): CloseGuard {
  const close = useRef(onClose);
  close.current = onClose;
  const asking = useRef(false);
  useEffect(() => {
    if (!dirty) return undefined;
    const stay = (event: BeforeUnloadEvent) => {
      event.preventDefault();
      // Older engines read the returned text; its wording is the browser's own.
      event.returnValue = '';
    };
    window.addEventListener('beforeunload', stay);
    return () => window.removeEventListener('beforeunload', stay);
  }, [dirty]);
  const requestClose = useCallback(() => {
    if (!dirty) {
      close.current();
      return;
    }
    if (asking.current) return;
    asking.current = true;
    void askConfirm(DISCARD_TEXT, { title: DISCARD_TITLE, okText: '放弃修改', cancelText: '继续编辑', danger: true }).then((discard) => {
      asking.current = false;
      if (discard) close.current();
    });
  }, [dirty]);
  return { requestClose };
}

export interface EditorDialogProps {
  /** The dialog's accessible name. */
  label: string;
  /** Called for Escape and a press on the backdrop (see `useCloseGuard`). */
  onCancel(): void;
  /** A press on the backdrop does nothing while this is false. */
  maskClosable?: boolean;
  width?: number;
  className?: string;
  children: ReactNode;
}

export function EditorDialog({ label, onCancel, maskClosable = true, width = 440, className, children }: EditorDialogProps) {
  return (
    <Modal
      open
      // The title names the dialog; the editors draw their own header.
      title={label}
      footer={null}
      closable={false}
      centered
      width={width}
      mask={{ closable: maskClosable }}
      onCancel={onCancel}
      destroyOnHidden
      className={[styles.dialog, className].filter(Boolean).join(' ')}
      classNames={{ header: styles.namedBy, body: styles.body, container: styles.container }}
      data-editor-dialog=""
    >
      {children}
    </Modal>
  );
}

export interface EditorHeaderProps {
  title: string;
  /** A line under the title. */
  subtitle?: string;
  onClose(): void;
  closeLabel?: string;
  /** The id of the form the save button submits; without it the button calls `onSave`. */
  formId?: string;
  onSave?(): void;
  saveLabel?: string;
  saveDisabled?: boolean;
}

/** Close on the left, the title, save on the right: the header of the list, event and goal editors. */
export function EditorHeader({
  title, subtitle, onClose, closeLabel = '关闭', formId, onSave, saveLabel = '保存', saveDisabled = false,
}: EditorHeaderProps) {
  return (
    <header className={styles.header}>
      <button type="button" className={styles.round} aria-label={closeLabel} title={closeLabel} onClick={onClose}>
        <svg viewBox="0 0 24 24" width="18" height="18" aria-hidden="true">
          <path d="M6 6l12 12M18 6L6 18" stroke="currentColor" strokeWidth="2" strokeLinecap="round" />
        </svg>
      </button>
      <div className={styles.titleBlock}>
        <h3 className={styles.title}>{title}</h3>
        {subtitle ? <p className={styles.subtitle}>{subtitle}</p> : null}
      </div>
      <button
        type={formId ? 'submit' : 'button'}
        form={formId}
        className={styles.round}
        data-primary=""
        aria-label={saveLabel}
        title={saveLabel}
        disabled={saveDisabled}
        onClick={formId ? undefined : onSave}
      >
        <svg viewBox="0 0 24 24" width="18" height="18" aria-hidden="true">
          <path d="M5 12.5l4.5 4.5L19 7.5" fill="none" stroke="currentColor" strokeWidth="2.2" strokeLinecap="round" strokeLinejoin="round" />
        </svg>
      </button>
    </header>
  );
}
