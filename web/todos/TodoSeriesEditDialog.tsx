// Asked before an edit of one occurrence of a series is stored: which occurrences it covers.
import { useState } from 'react';
import { Button, Modal, Radio } from 'antd';
import type { Todo } from './todo_model';
import { todoRepeatNextDateLabel } from './todo_texts';
import { TODO_SERIES_EDIT_SCOPES, type TodoSeriesEditScope } from './todo_series_edit';
import styles from './TodoRepeatDialogs.module.css';

export interface TodoSeriesEditDialogProps {
  /** The occurrence being edited. */
  todo: Todo;
  onSelect(scope: TodoSeriesEditScope | null): void;
}

export function TodoSeriesEditDialog({ todo, onSelect }: TodoSeriesEditDialogProps) {
  const [scope, setScope] = useState<TodoSeriesEditScope>('onlyThis');
  const cancel = () => onSelect(null);
  return (
    <Modal
      open
      title="修改重复待办"
      width={420}
      onCancel={cancel}
      footer={[
        <Button key="cancel" onClick={cancel}>
          取消
        </Button>,
        <Button key="ok" type="primary" onClick={() => onSelect(scope)}>
          确认
        </Button>,
      ]}
    >
      <p className={styles.text}>
        「{todo.name}」· {todoRepeatNextDateLabel(todo)}，请选择修改范围。
      </p>
      <Radio.Group className={styles.choices} value={scope} onChange={(e) => setScope(e.target.value as TodoSeriesEditScope)}>
        {TODO_SERIES_EDIT_SCOPES.map((s) => (
          <Radio key={s.value} value={s.value} className={styles.choice}>
            <span className={styles.label}>{s.label}</span>
            <span className={styles.description}>{s.description}</span>
          </Radio>
        ))}
      </Radio.Group>
    </Modal>
  );
}
