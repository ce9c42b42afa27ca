// Picking what to focus on: search, list tabs, cards with their plan and total.
import { Button, Input, Modal } from 'antd';
import { useMemo, useState } from 'react';
import { activeStatus, listSort } from '../../core/model_status';
import { EventIcon } from '../../ui';
import { focusPlanText, focusTotalText, readEventFocusPlan, type FocusTarget } from '../focus_targets';
import styles from './focus.module.css';

const ALL = '__all__';
const UNSORTED = '__none__';

export interface FocusItemPickerProps {
  targets: readonly FocusTarget[];
  taskLists: readonly Record<string, unknown>[];
  totals: ReadonlyMap<string, number>;
  selectedKey: string | null;
  onConfirm(target: FocusTarget): void;
  onClose(): void;
}

export function FocusItemPicker({ targets, taskLists, totals, selectedKey, onConfirm, onClose }: FocusItemPickerProps) {
  const [query, setQuery] = useState('');
  const [tab, setTab] = useState(ALL);
  const [picked, setPicked] = useState<string | null>(selectedKey);
  const tabs = useMemo(() => {
    const lists = listSort(taskLists.filter((l) => activeStatus(l.status)) as Record<string, unknown>[]);
    const known = new Set(lists.map((l) => String(l.id)));
    const out = [{ key: ALL, label: '全部事项' }];
    for (const l of lists) if (targets.some((t) => t.task_list_id === String(l.id))) out.push({ key: String(l.id), label: String(l.name ?? '') });
    if (targets.some((t) => !t.task_list_id || !known.has(t.task_list_id))) out.push({ key: UNSORTED, label: '未分类' });
    return { out, known };
  }, [targets, taskLists]);
  const needle = query.trim().toLowerCase();
  const shown = targets.filter((t) => {
    if (needle && !t.name.toLowerCase().includes(needle)) return false;
    if (tab === ALL) return true;
    if (tab === UNSORTED) return !t.task_list_id || !tabs.known.has(t.task_list_id);
    return t.task_list_id === tab;
  });
  const chosen = targets.find((t) => t.key === picked) ?? null;
  return (
    <Modal open title="选择专注事项" width={560} onCancel={onClose} destroyOnHidden
      footer={
        <div className={styles.pickerFooter}>
          <span>{chosen ? `已选择：${chosen.name}` : '请选择一个事项'}</span>
          <Button autoInsertSpace={false} type="primary" disabled={!chosen} onClick={() => chosen && onConfirm(chosen)}>确定</Button>
        </div>
      }>
      <Input.Search placeholder="搜索事项" allowClear value={query} onChange={(e) => setQuery(e.target.value)} aria-label="搜索事项" />
      {tabs.out.length > 1 ? (
        <div className={styles.pickerTabs} role="tablist">
          {tabs.out.map((t) => (
            <button key={t.key} type="button" role="tab" aria-selected={tab === t.key} onClick={() => setTab(t.key)}>{t.label}</button>
          ))}
        </div>
      ) : null}
      <div className={styles.pickerList} role="listbox" aria-label="专注事项">
        {shown.length === 0 ? <p className={styles.empty}>{needle ? '没有找到匹配的事项' : '暂无可专注的事项'}</p> : null}
        {shown.map((t) => (
          <button key={t.key} type="button" role="option" aria-selected={picked === t.key} className={styles.pickerCard}
            onClick={() => setPicked(t.key)} onDoubleClick={() => onConfirm(t)}>
            <EventIcon icon={t.icon} fallback="📌" className={styles.pickerIcon} />
            <span className={styles.pickerText}>
              <span className={styles.pickerName}>{t.name}</span>
              <span className={styles.pickerMeta}>{focusPlanText(readEventFocusPlan(t.preference, true))}</span>
            </span>
            <span className={styles.pickerTotal}>{`累计专注 ${focusTotalText(totals.get(t.key) ?? 0)}`}</span>
          </button>
        ))}
      </div>
    </Modal>
  );
}
