// Asked when an overdue repeating todo is completed or abandoned: does the next occurrence
// follow the original rhythm or count from today?
import { useState } from 'react';
import { Button, Checkbox, Modal, Radio } from 'antd';
import type { Todo, TodoRepeatPolicy } from './todo_model';
import { nextTodoAfterExecution } from './todo_repeat';
import { todoRepeatNextDateLabel } from './todo_texts';
import type { TodoRepeatDateChoice } from './todo_execution';
import styles from './TodoRepeatDialogs.module.css';

export interface TodoRepeatDateDialogProps {
  todo: Todo;
  actionAt: number;
  onSelect(choice: TodoRepeatDateChoice | null): void;
}

const POLICIES: ReadonlyArray<{ value: TodoRepeatPolicy; label: string; description: string }> = [
  { value: 'original', label: '按原周期', description: '从本次原定日期继续推算' },
  { value: 'today', label: '从今天算', description: '以今天为起点重新推算' },
];

export function nextDateText(todo: Todo, actionAt: number, policy: TodoRepeatPolicy): string {
  const next = nextTodoAfterExecution(todo, actionAt, policy);
  return next ? `下一期：${todoRepeatNextDateLabel(next)}` : '已到重复结束条件，不再生成下一期';
}

export function TodoRepeatDateDialog({ todo, actionAt, onSelect }: TodoRepeatDateDialogProps) {
  const [policy, setPolicy] = useState<TodoRepeatPolicy>('original');
  const [remember, setRemember] = useState(false);
  const cancel = () => onSelect(null);
  return (
    <Modal
      open
      title="下一期待办日期"
      width={420}
      onCancel={cancel}
      footer={[
        <Button key="cancel" onClick={cancel}>
          取消
        </Button>,
        <Button key="ok" type="primary" onClick={() => onSelect({ policy, remember, actionAt })}>
          确认
        </Button>,
      ]}
    >
      <p className={styles.text}>「{todo.name}」本次已逾期，请选择下一期的日期规则。</p>
      <Radio.Group className={styles.choices} value={policy} onChange={(e) => setPolicy(e.target.value as TodoRepeatPolicy)}>
        {POLICIES.map((p) => (
          <Radio key={p.value} value={p.value} className={styles.choice}>
            <span className={styles.label}>{p.label}</span>
            <span className={styles.description}>{p.description}</span>
            <span className={styles.next}>{nextDateText(todo, actionAt, p.value)}</span>
          </Radio>
        ))}
      </Radio.Group>
      <Checkbox checked={remember} onChange={(e) => setRemember(e.target.checked)}>
        此待办后续沿用所选规则，不再询问
      </Checkbox>
    </Modal>
  );
}
