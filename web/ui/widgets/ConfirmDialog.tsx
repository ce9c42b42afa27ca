// The app's own yes-or-no question in place of the browser's script dialog: `askConfirm` queues a
// question and resolves with the answer once `ConfirmDialogHost` (mounted once per window) shows it.
import { Modal } from 'antd';
import { useEffect, useState } from 'react';
import { topLayerZ } from '../layers';

export interface ConfirmOptions {
  /** The dialog's heading; without one the question itself is the heading. */
  title?: string;
  okText?: string;
  cancelText?: string;
  danger?: boolean;
}

interface Question extends ConfirmOptions {
  text: string;
  answer: (yes: boolean) => void;
}

const queue: Question[] = [];
const listeners = new Set<() => void>();
const changed = () => listeners.forEach((listener) => listener());

/** Asks the user; resolves false at once when no dialog host is mounted in this window. */
export function askConfirm(text: string, options: ConfirmOptions = {}): Promise<boolean> {
  if (listeners.size === 0) return Promise.resolve(false);
  return new Promise((resolve) => {
    queue.push({ ...options, text, answer: resolve });
    changed();
  });
}

export function ConfirmDialogHost() {
  const [question, setQuestion] = useState<Question | null>(null);
  const [zIndex, setZIndex] = useState<number | undefined>(undefined);
  useEffect(() => {
    const show = () => {
      const next = queue[0] ?? null;
      setQuestion(next);
      // Above the popup that asked, when it lies above the library's own dialogs.
      const top = topLayerZ();
      setZIndex(top !== null && top >= 1000 ? top + 10 : undefined);
    };
    listeners.add(show);
    show();
    return () => {
      listeners.delete(show);
      // A question left without a host is answered no.
      if (listeners.size === 0) queue.splice(0).forEach((q) => q.answer(false));
    };
  }, []);
  const settle = (yes: boolean) => {
    const current = queue.shift();
    current?.answer(yes);
    changed();
  };
  return (
    <Modal
      open={question !== null}
      title={question?.title ?? question?.text}
      okText={question?.okText ?? '确定'}
      cancelText={question?.cancelText ?? '取消'}
      okButtonProps={{ danger: question?.danger, autoInsertSpace: false }}
      cancelButtonProps={{ autoInsertSpace: false }}
      zIndex={zIndex}
      width={400}
      destroyOnHidden
      onOk={() => settle(true)}
      onCancel={() => settle(false)}
    >
      {question?.title ? question.text : null}
    </Modal>
  );
}
