// The category manager of a book: per type, rename with a click, reorder by dragging a row onto
// another, delete with a question that says what becomes of the records, add with the icon grid.
import { useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { Button, Input } from 'antd';
import { GripVertical, Trash2 } from 'lucide-react';
import { SegmentedControl, Sheet } from '../ui';
import { ConfirmSheet } from '../notes';
import {
  addCategoryPatch, type BookBundle, deleteCategoryPatch, type LedgerCategory, renameCategoryPatch, reorderCategoriesPatch,
} from './ledger_patches';
import type { LedgerType } from './ledger_stats';
import { LEDGER_ICON_COUNT, MAX_CATEGORIES_PER_TYPE, MAX_CATEGORY_NAME_LENGTH } from './ledger_tables';
import { useLedgerStore } from './ledger_store';
import { CategoryIcon } from './RecordParts';
import styles from './Ledger.module.css';

export interface LedgerCategoryManagerProps {
  bundle: BookBundle;
  type: LedgerType;
  onClose(): void;
}

/** The question before a category goes: with records, how many there are and that they stay as they are. */
export function deleteCategoryText(recordCount: number): string {
  return recordCount > 0
    ? `该分类下已有账目（${recordCount} 笔），删除分类不会删除历史记录，这些记录仍显示原分类的名称和图标，确认要删除吗?`
    : '删除此项后无法恢复，确认要删除吗?';
}

/** The ids after the dragged row is dropped onto the target: it takes the target's place. */
export function movedOnto(ids: readonly string[], dragged: string, target: string): string[] {
  const from = ids.indexOf(dragged);
  const to = ids.indexOf(target);
  if (from < 0 || to < 0 || from === to) return [...ids];
  const next = ids.filter((id) => id !== dragged);
  next.splice(to, 0, dragged);
  return next;
}

const failure = (reason: unknown) => (reason instanceof Error && reason.message ? reason.message : '保存失败，请重试');

function NameSheet({ category, onSave, onClose }: { category: LedgerCategory; onSave(name: string): string | null; onClose(): void }) {
  const [name, setName] = useState(category.name);
  const [error, setError] = useState<string | null>(null);
  const confirm = () => {
    const problem = onSave(name);
    if (problem) setError(problem);
  };
  return (
    <Sheet title="设置分类名称" onClose={onClose}>
      <Input autoFocus aria-label="分类名称" maxLength={MAX_CATEGORY_NAME_LENGTH} value={name} onChange={(e) => setName(e.target.value)} onPressEnter={confirm} />
      <p className={styles.errorLine} role={error ? 'alert' : undefined}>{error ?? ''}</p>
      <div className={styles.sheetActions}>
        <Button autoInsertSpace={false} onClick={onClose}>取消</Button>
        <Button autoInsertSpace={false} type="primary" onClick={confirm}>确定</Button>
      </div>
    </Sheet>
  );
}

function AddSheet({ onAdd, onClose }: { onAdd(name: string, iconId: number): string | null; onClose(): void }) {
  const [name, setName] = useState('');
  const [icon, setIcon] = useState(0);
  const [error, setError] = useState<string | null>(null);
  const confirm = () => {
    const problem = onAdd(name, icon);
    if (problem) setError(problem);
  };
  return (
    <Sheet title="添加分类" wide onClose={onClose}>
      <Input autoFocus aria-label="分类名称" placeholder={`分类名称，最多${MAX_CATEGORY_NAME_LENGTH}个字`} maxLength={MAX_CATEGORY_NAME_LENGTH} value={name} onChange={(e) => setName(e.target.value)} onPressEnter={confirm} />
      <div className={styles.iconGrid} role="group" aria-label="图标">
        {Array.from({ length: LEDGER_ICON_COUNT }, (_, n) => (
          <button key={n} type="button" className={styles.iconTile} aria-label={`图标${n}`} aria-pressed={icon === n} onClick={() => setIcon(n)}>
            <CategoryIcon iconId={n} selected={icon === n} size={26} />
          </button>
        ))}
      </div>
      <p className={styles.errorLine} role={error ? 'alert' : undefined}>{error ?? ''}</p>
      <div className={styles.sheetActions}>
        <Button autoInsertSpace={false} onClick={onClose}>取消</Button>
        <Button autoInsertSpace={false} type="primary" onClick={confirm}>添加</Button>
      </div>
    </Sheet>
  );
}

export function LedgerCategoryManager({ bundle, type: initialType, onClose }: LedgerCategoryManagerProps) {
  const store = useLedgerStore();
  const [type, setType] = useState<LedgerType>(initialType);
  const [error, setError] = useState<string | null>(null);
  const [renaming, setRenaming] = useState<LedgerCategory | null>(null);
  const [deleting, setDeleting] = useState<LedgerCategory | null>(null);
  const [adding, setAdding] = useState(false);
  const [drag, setDrag] = useState<{ id: string; over: string | null } | null>(null);
  const list = useRef<HTMLUListElement>(null);
  const categories = type === 'expense' ? bundle.expense : bundle.income;

  /** Runs a patch builder; its validation message goes to the error line. */
  const apply = (build: () => Parameters<typeof store.save>[0], message?: string): string | null => {
    try {
      const patch = build();
      // A failed upload is kept locally and said on the message line by the store.
      void store.save(patch, message);
      setError(null);
      return null;
    } catch (reason) {
      const text = failure(reason);
      setError(text);
      return text;
    }
  };

  const rowAt = (x: number, y: number) => {
    const hit = document.elementFromPoint(x, y)?.closest<HTMLElement>('[data-category-row]');
    return hit && list.current?.contains(hit) ? hit.dataset.categoryRow ?? null : null;
  };
  const startDrag = (event: ReactPointerEvent, id: string) => {
    if (event.button !== 0) return;
    event.preventDefault();
    setDrag({ id, over: null });
    const move = (e: PointerEvent) => setDrag({ id, over: rowAt(e.clientX, e.clientY) });
    const up = (e: PointerEvent) => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
      setDrag(null);
      const target = rowAt(e.clientX, e.clientY);
      if (!target || target === id) return;
      const ids = movedOnto(categories.map((c) => c.id), id, target);
      apply(() => reorderCategoriesPatch(categories, ids));
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
  };

  const usedBy = (c: LedgerCategory) => bundle.records.filter((r) => r.type === c.type && Number(r.category_id) === c.category_id).length;

  return (
    <Sheet title="分类管理" onClose={onClose}>
      <SegmentedControl
        ariaLabel="分类类型"
        value={type}
        options={[{ value: 'expense' as const, label: '支出' }, { value: 'income' as const, label: '收入' }]}
        onChange={(value) => {
          setType(value);
          setError(null);
        }}
      />
      <p className={styles.managerHint}>共{categories.length}个类别 · 点击可修改名称，拖动调整顺序</p>
      <p className={styles.errorLine} role={error ? 'alert' : undefined}>{error ?? ''}</p>
      <ul className={styles.managerList} ref={list} aria-label="分类列表">
        {categories.map((c) => (
          <li
            key={c.id}
            className={styles.managerRow}
            data-category-row={c.id}
            data-dragging={drag?.id === c.id ? 'true' : undefined}
            data-drop={drag && drag.over === c.id && drag.id !== c.id ? 'true' : undefined}
          >
            <span className={styles.dragHandle} aria-label={`拖动${c.name}`} role="button" tabIndex={-1} onPointerDown={(e) => startDrag(e, c.id)}>
              <GripVertical size={16} />
            </span>
            <CategoryIcon iconId={c.icon_id} size={26} />
            <button type="button" className={styles.managerName} onClick={() => setRenaming(c)}>
              {c.name}
            </button>
            <button
              type="button"
              className="icon-button"
              aria-label={`删除${c.name}`}
              onClick={() => (categories.length <= 1 ? setError('至少有一个分类') : setDeleting(c))}
            >
              <Trash2 size={16} />
            </button>
          </li>
        ))}
      </ul>
      <div className={styles.sheetActions}>
        <Button
          autoInsertSpace={false}
          type="primary"
          onClick={() => (categories.length >= MAX_CATEGORIES_PER_TYPE ? setError(`最多添加${MAX_CATEGORIES_PER_TYPE}个分类`) : setAdding(true))}
        >
          添加分类
        </Button>
      </div>
      {renaming ? (
        <NameSheet
          category={renaming}
          onClose={() => setRenaming(null)}
          onSave={(name) => {
            const problem = apply(() => renameCategoryPatch(renaming, name));
            if (!problem) setRenaming(null);
            return problem;
          }}
        />
      ) : null}
      {adding ? (
        <AddSheet
          onClose={() => setAdding(false)}
          onAdd={(name, iconId) => {
            const problem = apply(() => addCategoryPatch(bundle, type, name, iconId));
            if (!problem) setAdding(false);
            return problem;
          }}
        />
      ) : null}
      {deleting ? (
        <ConfirmSheet
          title="删除分类"
          text={deleteCategoryText(usedBy(deleting))}
          onClose={() => setDeleting(null)}
          actions={[
            { label: '取消', onClick: () => setDeleting(null) },
            { label: '删除', danger: true, onClick: () => {
              apply(() => deleteCategoryPatch(bundle, deleting));
              setDeleting(null);
            } },
          ]}
        />
      ) : null}
    </Sheet>
  );
}
