// The settings' archive and trash tabs: the shared timeline list, the archive by end state and
// the trash with its restore, permanent-delete and empty dialogs.
import { Button, Modal } from 'antd';
import { CheckCircle2, CirclePause, CircleSlash, Trash2 } from 'lucide-react';
import { type ReactNode, useEffect, useMemo, useRef, useState } from 'react';
import type { SyncData } from '../../core/sync_data';
import { VirtualRows } from '../../notes';
import { EventIcon, SettingsPageHeader, useLayer } from '../../ui';
import {
  archiveTabs, type ArchiveTabId, createArchivedItems, createTrashItems, formatLifecycleTime, type LifecycleListItem,
} from './lifecycle_items';
import styles from './LifecyclePanels.module.css';

export interface LifecycleTarget {
  id: string;
  kind: LifecycleListItem['kind'];
}

export interface TimelineListProps {
  items: readonly LifecycleListItem[];
  emptyTitle: string;
  emptyDescription: string;
  primaryAction: string;
  secondaryAction?: string;
  onPrimary(item: LifecycleListItem): void;
  onSecondary?(item: LifecycleListItem): void;
  now?: number;
}

export function TimelineList(props: TimelineListProps) {
  const { items, emptyTitle, emptyDescription, primaryAction, secondaryAction, onPrimary, onSecondary } = props;
  const now = props.now ?? Date.now();
  if (!items.length) {
    return (
      <div className={styles.empty} data-timeline-empty="">
        <strong>{emptyTitle}</strong>
        <span>{emptyDescription}</span>
      </div>
    );
  }
  // The trash of a busy month can hold hundreds of rows: long lists draw only what is in view.
  return (
    <VirtualRows
      className={styles.timeline}
      label="项目"
      estimate={92}
      gap={14}
      rows={items.map((item, i) => ({
        key: item.key,
        node: (
          <div className={styles.entry} data-item={item.key}>
            <span className={styles.marker} data-first={i === 0} aria-hidden="true" />
            <div className={styles.meta}>
              <span>{formatLifecycleTime(item.updatedAt, now)}</span>
              <span aria-hidden="true">·</span>
              <span>{item.typeLabel}</span>
              {item.parentName ? <span aria-hidden="true">·</span> : null}
              {item.parentName ? <span data-parent-deleted={item.parentDeleted ?? false}>{item.parentName}</span> : null}
            </div>
            <div className={styles.card}>
              <EventIcon icon={item.icon} fallback="📋" className={styles.icon} />
              <div className={styles.texts}>
                <span className={styles.name}>{item.name}</span>
                <span className={styles.subtitle}>{item.subtitle}</span>
              </div>
              <div className={styles.actions}>
                <Button size="small" autoInsertSpace={false} onClick={() => onPrimary(item)} aria-label={`${primaryAction}${item.name}`}>
                  {primaryAction}
                </Button>
                {secondaryAction && onSecondary ? (
                  <Button size="small" danger autoInsertSpace={false} onClick={() => onSecondary(item)} aria-label={`${secondaryAction}${item.name}`}>
                    {secondaryAction}
                  </Button>
                ) : null}
              </div>
            </div>
          </div>
        ),
      }))}
    />
  );
}

const TAB_ICONS: Record<ArchiveTabId, ReactNode> = {
  abandoned: <CircleSlash size={15} />,
  paused: <CirclePause size={15} />,
  completed: <CheckCircle2 size={15} />,
};

export interface ArchivedItemsPanelProps {
  data: SyncData;
  onRestore(target: LifecycleTarget): Promise<void> | void;
}

export function ArchivedItemsPanel({ data, onRestore }: ArchivedItemsPanelProps) {
  const [tab, setTab] = useState<ArchiveTabId>('abandoned');
  const items = useMemo(() => createArchivedItems(data, tab), [data, tab]);
  const current = archiveTabs.find((t) => t.id === tab)!;
  const lists = items.filter((i) => i.kind.endsWith('task_list')).length;
  const plans = items.filter((i) => i.kind === 'plan' || i.kind === 'plan_group').length;
  const events = items.filter((i) => i.kind === 'event').length;
  return (
    <div className={styles.panel} data-archive-panel="" data-tone={tab}>
      <SettingsPageHeader title="已归档" description="管理不同状态下的清单、计划和事件" />
      <div className={styles.tabs} role="tablist" aria-label="归档状态">
        {archiveTabs.map((t) => (
          <button key={t.id} type="button" role="tab" aria-selected={t.id === tab} className={styles.tab} onClick={() => setTab(t.id)}>
            {TAB_ICONS[t.id]}
            <span>{t.label}</span>
          </button>
        ))}
      </div>
      <section className={styles.summary}>
        <div>
          <strong>{current.label}</strong>
          <span>按状态集中管理清单、计划和事件</span>
        </div>
        <dl>
          <div><dt>清单</dt><dd>{lists}</dd></div>
          <div><dt>计划</dt><dd>{plans}</dd></div>
          <div><dt>事件</dt><dd>{events}</dd></div>
        </dl>
      </section>
      <TimelineList
        items={items}
        emptyTitle={`暂无${current.label}项目`}
        emptyDescription="目标清单、计划和事件会在这里按状态归档"
        primaryAction={current.action}
        onPrimary={(item) => void onRestore({ id: item.id, kind: item.kind })}
      />
    </div>
  );
}

interface QuestionText {
  title: string;
  text: string;
  okText: string;
  cancelText?: string;
  danger?: boolean;
  onOk?(): void;
}

/** A centred question above the settings dialog; Escape closes it before the dialog. */
function LifecycleDialog({ question, onClose }: { question: QuestionText; onClose(): void }) {
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  const { zIndex } = useLayer(true, { onEscape: () => closeRef.current() });
  return (
    <Modal
      open
      centered
      title={question.title}
      zIndex={zIndex}
      width={400}
      keyboard={false}
      onCancel={onClose}
      footer={[
        question.cancelText ? <Button key="cancel" autoInsertSpace={false} onClick={onClose}>{question.cancelText}</Button> : null,
        <Button
          key="ok"
          autoInsertSpace={false}
          type="primary"
          danger={question.danger}
          onClick={() => {
            onClose();
            question.onOk?.();
          }}
        >
          {question.okText}
        </Button>,
      ]}
    >
      <p className={styles.dialogText}>{question.text}</p>
    </Modal>
  );
}

export interface TrashPanelProps {
  data: SyncData;
  onRestore(target: LifecycleTarget, withList?: boolean): Promise<void> | void;
  onPermanentDelete(target: LifecycleTarget): Promise<void> | void;
  onEmpty(): Promise<void> | void;
  /** The state store's clean-up of rows deleted more than 30 days ago; runs when the tab opens. */
  onCleanup?(): Promise<void> | void;
  now?: number;
}

export function TrashPanel({ data, onRestore, onPermanentDelete, onEmpty, onCleanup, now }: TrashPanelProps) {
  const items = useMemo(() => createTrashItems(data, now), [data, now]);
  const [dialog, setDialog] = useState<QuestionText | null>(null);
  const cleanup = useRef(onCleanup);
  useEffect(() => {
    void cleanup.current?.();
  }, []);

  const restore = (item: LifecycleListItem) => {
    const target = { id: item.id, kind: item.kind };
    const listName = item.parentName ?? '';
    if (item.parentDeleted && item.kind !== 'todo') {
      setDialog({ title: '无法恢复', text: `该${item.typeLabel}所在的清单「${listName}」已被删除，无法单独恢复。`, okText: '知道了' });
    } else if (item.parentDeleted) {
      setDialog({
        title: '恢复待办', text: `该待办所属的清单「${listName}」已被删除。恢复此待办将同时恢复该清单。`,
        okText: '确定', cancelText: '取消', onOk: () => void onRestore(target, true),
      });
    } else {
      setDialog({
        title: '恢复项目', text: `确定要恢复${item.typeLabel}「${item.name}」吗？`,
        okText: '恢复', cancelText: '取消', onOk: () => void onRestore(target),
      });
    }
  };
  const remove = (item: LifecycleListItem) =>
    setDialog({
      title: '永久删除',
      text: `确定要永久删除${item.typeLabel}「${item.name}」吗？${item.kind === 'task_list' ? '（包括其中的所有内容）' : ''}此操作不可撤销。`,
      okText: '删除', cancelText: '取消', danger: true, onOk: () => void onPermanentDelete({ id: item.id, kind: item.kind }),
    });
  const empty = () =>
    setDialog({
      title: '清空最近删除', text: '确定要永久删除所有项目吗？此操作不可撤销。', okText: '清空', cancelText: '取消', danger: true,
      onOk: () => void onEmpty(),
    });

  return (
    <div className={styles.panel} data-trash-panel="">
      <SettingsPageHeader
        title="最近删除"
        description="删除的项目会保留 30 天"
        actions={items.length ? <Button danger autoInsertSpace={false} icon={<Trash2 size={14} />} onClick={empty}>清空</Button> : null}
      />
      <p className={styles.notice}>最近 30 天内删除的项目会在这里保留，超过 30 天将自动清理</p>
      <TimelineList
        items={items}
        emptyTitle="暂无已删除项目"
        emptyDescription="最近30天内删除的清单、事项和卡片会暂存在这里"
        primaryAction="恢复"
        secondaryAction="清除"
        onPrimary={restore}
        onSecondary={remove}
        now={now}
      />
      {dialog ? <LifecycleDialog question={dialog} onClose={() => setDialog(null)} /> : null}
    </div>
  );
}
