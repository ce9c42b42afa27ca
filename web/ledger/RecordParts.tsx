// Record rows, the windowed record list sheet, the record detail sheet and the period controls
// that every section of the book's pane shares.
import { useState } from 'react';
import { Button } from 'antd';
import { ChevronLeft, ChevronRight } from 'lucide-react';
import { AttachmentImage, ImagePreview, Sheet } from '../ui';
import { ConfirmSheet, VirtualRows } from '../notes';
import { dateKey } from '../core/time';
import { type PeriodScope, periodTitle, resetLabel, type DayRange } from './ledger_period';
import type { BookBundle, LedgerAttachment, LedgerRecord } from './ledger_patches';
import { ledgerIconUrl } from './ledger_tables';
import { recordSubline, signedAmount } from './ledger_screens';
import styles from './Ledger.module.css';

export function CategoryIcon({ iconId, selected = true, size = 28 }: { iconId: unknown; selected?: boolean; size?: number }) {
  return <img className={styles.categoryIcon} src={ledgerIconUrl(iconId, selected)} alt="" width={size} height={size} draggable={false} />;
}

export interface RecordRowProps {
  record: LedgerRecord;
  symbol: string;
  photoCount: number;
  withDate?: boolean;
  onOpen(record: LedgerRecord): void;
}

export function RecordRow({ record, symbol, photoCount, withDate = false, onOpen }: RecordRowProps) {
  const name = String(record.category_name ?? '') || '未分类';
  return (
    <button type="button" className={styles.recordRow} data-record-id={record.id} onClick={() => onOpen(record)}>
      <CategoryIcon iconId={record.category_icon_id} />
      <span className={styles.recordText}>
        <span className={styles.recordName}>{name}</span>
        <span className={styles.recordSub}>{recordSubline(record, withDate, photoCount)}</span>
      </span>
      <span className={styles.recordAmount} data-type={record.type}>
        {signedAmount(record, symbol)}
      </span>
    </button>
  );
}

/** Rows from which a record list draws only what is in view. */
export const RECORD_LIST_WINDOW = 60;

export interface RecordListProps {
  records: readonly LedgerRecord[];
  bundle: BookBundle;
  symbol: string;
  withDate?: boolean;
  onOpen(record: LedgerRecord): void;
  label?: string;
}

export function RecordList({ records, bundle, symbol, withDate, onOpen, label }: RecordListProps) {
  return (
    <VirtualRows
      className={styles.recordScroller}
      label={label}
      estimate={56}
      gap={2}
      windowFrom={RECORD_LIST_WINDOW}
      rows={records.map((r) => ({
        key: r.id,
        node: <RecordRow record={r} symbol={symbol} photoCount={bundle.attachments[r.id]?.length ?? 0} withDate={withDate} onOpen={onOpen} />,
      }))}
    />
  );
}

export function RecordListSheet({ title, ...list }: RecordListProps & { title: string; onClose(): void }) {
  return (
    <Sheet title={title} onClose={list.onClose}>
      {list.records.length ? <RecordList {...list} label={title} /> : <p className={styles.empty}>当天没有收支记录</p>}
    </Sheet>
  );
}

const pad = (n: number) => String(n).padStart(2, '0');

export interface RecordDetailProps {
  recordId: string;
  bundle: BookBundle;
  symbol: string;
  onEdit(record: LedgerRecord): void;
  onDelete(record: LedgerRecord): void;
  onClose(): void;
}

export function RecordDetail({ recordId, bundle, symbol, onEdit, onDelete, onClose }: RecordDetailProps) {
  const [asking, setAsking] = useState(false);
  const [preview, setPreview] = useState<string | null>(null);
  const record = bundle.records.find((r) => r.id === recordId);
  if (!record) {
    return (
      <Sheet title="收支记录" onClose={onClose}>
        <p className={styles.empty}>记录已删除</p>
      </Sheet>
    );
  }
  const at = new Date(Number(record.occurred_at));
  const photos: LedgerAttachment[] = bundle.attachments[record.id] ?? [];
  return (
    <Sheet title="收支记录" onClose={onClose}>
      <div className={styles.detailHead}>
        <CategoryIcon iconId={record.category_icon_id} size={40} />
        <strong className={styles.detailName}>{String(record.category_name ?? '') || '未分类'}</strong>
        <span className={styles.detailAmount} data-type={record.type}>
          {signedAmount(record, symbol)}
        </span>
      </div>
      <dl className={styles.detailFields}>
        <dt>日期</dt>
        <dd>
          {dateKey(at.getTime())} {pad(at.getHours())}:{pad(at.getMinutes())}
        </dd>
        <dt>备注</dt>
        <dd>{String(record.notes ?? '') || '无'}</dd>
      </dl>
      {photos.length ? (
        <div className={styles.detailPhotos}>
          {photos.map((p, i) => (
            <AttachmentImage key={p.id} id={p.id} alt={`记账图片${i + 1}`} className={styles.detailPhoto} onClick={setPreview} />
          ))}
        </div>
      ) : null}
      <div className={styles.sheetActions}>
        <Button autoInsertSpace={false} danger onClick={() => setAsking(true)}>
          删除收支记录
        </Button>
        <Button autoInsertSpace={false} type="primary" onClick={() => onEdit(record)}>
          编辑
        </Button>
      </div>
      {asking ? (
        <ConfirmSheet
          title="删除收支记录"
          text="删除此项后无法恢复，确认要删除吗?"
          onClose={() => setAsking(false)}
          actions={[
            { label: '取消', onClick: () => setAsking(false) },
            { label: '删除', danger: true, onClick: () => {
              setAsking(false);
              onDelete(record);
            } },
          ]}
        />
      ) : null}
      {preview ? <ImagePreview url={preview} onClose={() => setPreview(null)} /> : null}
    </Sheet>
  );
}

export interface PeriodControlsProps {
  scope: PeriodScope;
  offset: number;
  range: DayRange;
  onOffset(offset: number): void;
}

/** Earlier and later periods, never past the current one, and the way back to it. */
export function PeriodControls({ scope, offset, range, onOffset }: PeriodControlsProps) {
  return (
    <div className={styles.periodControls}>
      <button type="button" className="icon-button" aria-label="上一个周期" title="上一个周期" onClick={() => onOffset(offset - 1)}>
        <ChevronLeft size={16} />
      </button>
      <span className={styles.periodTitle}>{periodTitle(range, scope)}</span>
      <button type="button" className="icon-button" aria-label="下一个周期" title="下一个周期" disabled={offset >= 0} onClick={() => onOffset(Math.min(0, offset + 1))}>
        <ChevronRight size={16} />
      </button>
      {offset !== 0 ? (
        <button type="button" className={styles.linkButton} onClick={() => onOffset(0)}>
          {resetLabel(scope)}
        </button>
      ) : null}
    </div>
  );
}
