// The record editor: type tabs, the amount line, the category grid, up to three photos, the
// time and notes, and the calculator keypad, which the physical keyboard drives as well.
import { useEffect, useRef, useState } from 'react';
import { Input } from 'antd';
import dayjs from 'dayjs';
import { Camera, Delete, X } from 'lucide-react';
import { AttachmentImage, DateTimeField, SegmentedControl, Sheet } from '../ui';
import { pickBodyImages } from '../notes';
import { type PreparedImage, uploadAttachment } from '../core/attachments';
import { uuid } from '../core/model_ids';
import { dateKey } from '../core/time';
import { amountForSave, toInputText } from './ledger_amount';
import { type BookBundle, type LedgerCategory, type LedgerRecord, type NewAttachment, saveRecordPatch } from './ledger_patches';
import type { LedgerType } from './ledger_stats';
import { ledgerCurrency, MAX_RECORD_PHOTOS } from './ledger_tables';
import { FUTURE_TIME, isFutureTime, keyOfEvent, keypadPress, type KeypadKey, mainKeyLabel, newRecordTime, oneLine } from './ledger_screens';
import { useLedgerStore } from './ledger_store';
import { CategoryIcon } from './RecordParts';
import { LedgerCategoryManager } from './LedgerCategoryManager';
import styles from './Ledger.module.css';

export const NOTES_MAX = 200;

export interface LedgerRecordEditorProps {
  bundle: BookBundle;
  /** The record to edit; a new one when absent. */
  record?: LedgerRecord | null;
  /** The day of a new record ("YYYY-MM-DD"); today when absent. */
  day?: string | null;
  onClose(): void;
}

type Tile = Pick<LedgerCategory, 'category_id' | 'name' | 'icon_id'> & { key: string };

const TYPE_OPTIONS = [
  { value: 'expense' as const, label: '支出' },
  { value: 'income' as const, label: '收入' },
];

const KEYS: { key: KeypadKey; label: string; aria?: string }[] = [
  { key: '1', label: '1' }, { key: '2', label: '2' }, { key: '3', label: '3' }, { key: 'back', label: '', aria: '退格' },
  { key: '4', label: '4' }, { key: '5', label: '5' }, { key: '6', label: '6' }, { key: '-', label: '\u2212', aria: '减' },
  { key: '7', label: '7' }, { key: '8', label: '8' }, { key: '9', label: '9' }, { key: '+', label: '+', aria: '加' },
  { key: '.', label: '.', aria: '小数点' }, { key: '0', label: '0' },
];

const isTextField = (target: EventTarget | null) =>
  target instanceof HTMLElement && (target.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(target.tagName));

export function LedgerRecordEditor({ bundle, record = null, day = null, onClose }: LedgerRecordEditorProps) {
  const store = useLedgerStore();
  const symbol = ledgerCurrency(bundle.book.currency_id).symbol;
  const [editing, setEditing] = useState<LedgerRecord | null>(record);
  const [id, setId] = useState(() => record?.id ?? uuid());
  const [type, setType] = useState<LedgerType>(record?.type === 'income' ? 'income' : 'expense');
  const [text, setText] = useState(() => (record ? toInputText(Number(record.amount_minor)) : ''));
  const [categoryId, setCategoryId] = useState<number | null>(record ? Number(record.category_id) : null);
  const [occurredAt, setOccurredAt] = useState(() => (record ? Number(record.occurred_at) : newRecordTime(day, Date.now())));
  const [notes, setNotes] = useState(() => String(record?.notes ?? ''));
  const [kept, setKept] = useState<string[]>(() => (record ? (bundle.attachments[record.id] ?? []).map((a) => a.id) : []));
  const [fresh, setFresh] = useState<{ id: string; image: PreparedImage }[]>([]);
  const pending = useRef(new Map<string, PreparedImage>());
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [managing, setManaging] = useState(false);
  const fileInput = useRef<HTMLInputElement>(null);
  const body = useRef<HTMLDivElement>(null);

  const categories = type === 'expense' ? bundle.expense : bundle.income;
  // The record's own category stays choosable through its copied name and icon after it is gone.
  const own: Tile | null =
    editing && editing.type === type && !categories.some((c) => c.category_id === Number(editing.category_id))
      ? { key: 'own', category_id: Number(editing.category_id), name: String(editing.category_name ?? ''), icon_id: Number(editing.category_icon_id) }
      : null;
  const tiles: Tile[] = [...(own ? [own] : []), ...categories.map((c) => ({ key: c.id, category_id: c.category_id, name: c.name, icon_id: c.icon_id }))];
  const chosen = tiles.find((t) => t.category_id === categoryId) ?? categories[0] ?? null;
  const photoCount = kept.length + fresh.length;

  const save = async (again: boolean) => {
    if (saving) return;
    const amount = amountForSave(text);
    if (!amount.ok) return setError(amount.error);
    if (!chosen) return setError('请选择分类');
    if (isFutureTime(occurredAt, Date.now())) return setError(FUTURE_TIME);
    if (!store.token) return setError('请先登录');
    setSaving(true);
    const now = Date.now();
    const next: LedgerRecord = {
      id, book_id: bundle.book.id, type, amount_minor: amount.minor, occurred_at: occurredAt, category_id: chosen.category_id,
      category_name: chosen.name, category_icon_id: chosen.icon_id, notes: notes.trim(), status: 'active',
      created_at: editing ? Number(editing.created_at) || now : now, updated_at: now,
    };
    const uploaded: NewAttachment[] = [];
    for (const photo of fresh) {
      try {
        await uploadAttachment(store.api, store.token, { id: photo.id, ownerKind: 'LEDGER', ownerId: id, name: `${photo.id}.jpg`, image: photo.image, createdAt: now });
        uploaded.push({ id: photo.id, mime_type: photo.image.mimeType, width: photo.image.width, height: photo.image.height });
      } catch (reason) {
        store.message(`图片上传失败：${reason instanceof Error ? reason.message : String(reason)}`);
      }
    }
    // A failed upload stays saved locally (the store queues it and says so): the editor goes on.
    await store.save(saveRecordPatch(store.data, next, kept, uploaded, now), editing ? '更新成功' : '保存成功');
    setSaving(false);
    if (!again) return onClose();
    setEditing(null);
    setId(uuid());
    setText('');
    setNotes('');
    setKept([]);
    setFresh([]);
    setError(null);
  };

  const press = (key: KeypadKey) => {
    const result = keypadPress(text, key);
    if (result.save) return void save(false);
    setText(result.text);
    setError(result.error);
  };
  const pressRef = useRef(press);
  pressRef.current = press;

  useEffect(() => {
    if (managing) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.ctrlKey || event.metaKey || event.altKey || isTextField(event.target)) return;
      // A key pressed in a dialog above the editor (a question, a picture) is that dialog's.
      const owner = event.target instanceof Element ? event.target.closest('[role="dialog"]') : null;
      if (owner && !owner.contains(body.current)) return;
      const key = keyOfEvent(event.key);
      if (!key) return;
      event.preventDefault();
      pressRef.current(key);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [managing]);

  const pickFiles = async (files: File[]) => {
    const room = MAX_RECORD_PHOTOS - photoCount;
    if (room <= 0) return store.message(`最多添加${MAX_RECORD_PHOTOS}张图片`);
    const ids = await pickBodyImages(files, room, store.api, store.token, pending.current, () => store.message('图片保存失败'));
    setFresh((list) => [...list, ...ids.map((pid) => ({ id: pid, image: pending.current.get(pid)! }))].slice(0, MAX_RECORD_PHOTOS - kept.length));
  };

  const setTime = (value: string) => {
    if (!value) return;
    const at = dayjs(value).valueOf();
    if (isFutureTime(at, Date.now())) return setError(FUTURE_TIME);
    setOccurredAt(at);
    setError(null);
  };

  return (
    <Sheet title={editing ? '编辑收支' : '记一笔'} wide onClose={onClose}>
      <div className={styles.editor} ref={body}>
        <SegmentedControl
          ariaLabel="收支类型"
          value={type}
          options={TYPE_OPTIONS}
          onChange={(value) => {
            setType(value);
            setCategoryId(null);
          }}
        />
        <div className={styles.amountLine}>
          {chosen ? <CategoryIcon iconId={chosen.icon_id} size={32} /> : null}
          <span className={styles.amountCategory}>{chosen?.name ?? ''}</span>
          <strong className={styles.amountText} aria-label="金额" data-type={type}>
            {symbol}
            {text || '0'}
          </strong>
          {photoCount < MAX_RECORD_PHOTOS ? (
            <button type="button" className="icon-button" aria-label="添加图片" title="添加图片" onClick={() => fileInput.current?.click()}>
              <Camera size={18} />
            </button>
          ) : null}
          <input
            ref={fileInput}
            type="file"
            accept="image/*"
            multiple
            hidden
            data-testid="ledger-image-input"
            onChange={(e) => {
              const files = Array.from(e.target.files ?? []);
              e.target.value = '';
              void pickFiles(files);
            }}
          />
        </div>
        <div className={styles.categoryGrid} role="group" aria-label="分类">
          {tiles.map((t) => {
            const on = chosen?.category_id === t.category_id;
            return (
              <button key={t.key} type="button" className={styles.categoryTile} aria-pressed={on} onClick={() => setCategoryId(t.category_id)}>
                <CategoryIcon iconId={t.icon_id} selected={on} size={30} />
                <span>{t.name}</span>
              </button>
            );
          })}
          <button type="button" className={styles.categoryTile} aria-label="分类管理" onClick={() => setManaging(true)}>
            <span className={styles.manageIcon}>⋯</span>
            <span>分类管理</span>
          </button>
        </div>
        {photoCount ? (
          <div className={styles.editorPhotos}>
            {[...kept.map((pid) => ({ pid, src: null as string | null })), ...fresh.map((f) => ({ pid: f.id, src: f.image.previewUrl }))].map(({ pid, src }, i) => (
              <span key={pid} className={styles.editorPhoto}>
                <AttachmentImage id={src ? null : pid} src={src} alt={`记账图片${i + 1}`} />
                <button
                  type="button"
                  className={styles.photoRemove}
                  aria-label="移除图片"
                  onClick={() => {
                    setKept((list) => list.filter((x) => x !== pid));
                    setFresh((list) => list.filter((x) => x.id !== pid));
                  }}
                >
                  <X size={12} />
                </button>
              </span>
            ))}
          </div>
        ) : null}
        <div className={styles.editorFields}>
          <span title="修改记录时间" className={styles.timeField}>
            <DateTimeField aria-label="记录时间" value={dayjs(occurredAt).format('YYYY-MM-DDTHH:mm')} max={dateKey(Date.now())} onChange={setTime} />
          </span>
          <Input
            aria-label="备注"
            placeholder="点击写备注…"
            maxLength={NOTES_MAX}
            value={notes}
            onChange={(e) => setNotes(oneLine(e.target.value))}
          />
        </div>
        <p className={styles.errorLine} role={error ? 'alert' : undefined}>
          {error ?? ''}
        </p>
        <div className={styles.keypad}>
          {KEYS.map((k) => (
            <button key={k.key} type="button" className={styles.key} aria-label={k.aria} onClick={() => press(k.key)}>
              {k.key === 'back' ? <Delete size={18} /> : k.label}
            </button>
          ))}
          <button type="button" className={styles.key} disabled={saving} onClick={() => void save(true)}>
            保存再记
          </button>
          <button type="button" className={`${styles.key} ${styles.mainKey}`} disabled={saving} onClick={() => press('main')}>
            {mainKeyLabel(text, editing !== null)}
          </button>
        </div>
      </div>
      {managing ? <LedgerCategoryManager bundle={bundle} type={type} onClose={() => setManaging(false)} /> : null}
    </Sheet>
  );
}
