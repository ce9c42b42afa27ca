// A yes/no question in the popup layer: above the pane or drawer that asked it, and the only
// layer its Escape closes.
import { useRef } from 'react';
import { Button } from 'antd';
import { PopupLayer } from './PopupLayer';
import styles from './EventDetail.module.css';

export interface ConfirmPopupProps {
  title: string;
  message: string;
  confirmText?: string;
  danger?: boolean;
  onConfirm(): void;
  onCancel(): void;
}

export function ConfirmPopup({ title, message, confirmText = '确定', danger = false, onConfirm, onCancel }: ConfirmPopupProps) {
  const cancel = useRef<HTMLButtonElement>(null);
  return (
    <PopupLayer label={title} elevated onClose={onCancel} initialFocus={cancel}>
      <h3 className={styles.confirmTitle}>{title}</h3>
      <p className={styles.confirmText}>{message}</p>
      <footer className={styles.dialogFooter}>
        <Button autoInsertSpace={false} ref={cancel} onClick={onCancel}>
          取消
        </Button>
        <Button autoInsertSpace={false} type="primary" danger={danger} onClick={onConfirm}>
          {confirmText}
        </Button>
      </footer>
    </PopupLayer>
  );
}
