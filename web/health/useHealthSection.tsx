// The water, weight and sleep cards of a normal list with their panes and editors, over the
// state store: the tasks page places the cards, shows the panes in its detail column and routes
// the "新建" entries and the card menus here.
import { type ReactNode, useState } from 'react';
import type { EntityPatch } from '../core/patch_stamp';
import { useAppState } from '../core/state/AppStateProvider';
import { rowsOf, type CollectionKey, type SyncData, type SyncRow } from '../core/sync_data';
import { WaterCard, WeightCard, type HealthCardUi } from './HealthCards';
import { WaterGoalModal, WeightGoalModal } from './HealthDialogs';
import { SleepDetail } from './SleepDetail';
import { SleepGoalModal } from './SleepGoalModal';
import { SleepCard } from './SleepTimeline';
import { napsOf } from './sleep_naps';
import type { NewSleepRecord } from './sleep_actions';
import type { SleepGoal, SleepNap, SleepRecord } from './sleep_model';
import { WaterDetail } from './WaterDetail';
import { WeightDetail } from './WeightDetail';
import type { WaterGoal, WaterRecord, WeightGoal, WeightRecord } from './water_weight';
import styles from './Health.module.css';

export type HealthKind = 'water' | 'weight' | 'sleep';

/** The state store's writers of the health cards. */
export interface HealthActions {
  saveWaterGoal(row: SyncRow): Promise<void>;
  deleteWaterGoal(row: SyncRow): Promise<void>;
  addWaterRecord(goalId: string, ml: number): Promise<void>;
  saveWeightGoal(row: SyncRow): Promise<void>;
  deleteWeightGoal(row: SyncRow): Promise<void>;
  addWeightRecord(goalId: string, kg: number): Promise<void>;
  saveSleepGoal(row: SyncRow): Promise<void>;
  deleteSleepGoal(row: SyncRow): Promise<void>;
  addSleepRecord(input: NewSleepRecord): Promise<void>;
  deleteSleepRecord(record: SyncRow): Promise<void>;
  saveEntities(patch: EntityPatch, message?: string): Promise<boolean>;
}

const TABLES: Record<HealthKind, { goals: CollectionKey; records: CollectionKey; field: string }> = {
  water: { goals: 'water_goals', records: 'water_records', field: 'water_goal_id' },
  weight: { goals: 'weight_goals', records: 'weight_records', field: 'weight_goal_id' },
  sleep: { goals: 'sleep_goals', records: 'sleep_records', field: 'sleep_goal_id' },
};

const live = (r: SyncRow) => String(r.status ?? 'active') === 'active';

/** The live goal of that kind with the id, and its live records. */
export function healthCardOf(data: SyncData, kind: HealthKind, id: string): { goal: SyncRow; records: SyncRow[] } | null {
  const t = TABLES[kind];
  const goal = rowsOf(data, t.goals).find((g) => String(g.id) === id && live(g));
  if (!goal) return null;
  return { goal, records: rowsOf(data, t.records).filter((r) => String(r[t.field]) === id && live(r)) };
}

type Editor = { kind: HealthKind; goal: SyncRow | null; listId: string };

export interface HealthSection {
  /** The card of a kind with the id, or none when it is gone. */
  renderCard(kind: HealthKind, id: string, ui: HealthCardUi): ReactNode;
  /** The detail pane of a kind with the id, or none. */
  renderPane(kind: HealthKind, id: string, onClose: () => void): ReactNode;
  overlays: ReactNode;
  create(kind: HealthKind): void;
  edit(kind: HealthKind, id: string): void;
  move(kind: HealthKind, id: string, listId: string): void;
  remove(kind: HealthKind, id: string): void;
}

export function useHealthSection({ list, now }: { list: { id: string } | null; now?: number }): HealthSection {
  const { state, actions } = useAppState<HealthActions>();
  const data = state.data;
  const [editor, setEditor] = useState<Editor | null>(null);
  const listId = list?.id ?? null;
  const time = now ?? Date.now();

  {
    const card = (kind: HealthKind, id: string) => healthCardOf(data, kind, id);
    const save = (kind: HealthKind, row: SyncRow) =>
      void (kind === 'water' ? actions.saveWaterGoal(row) : kind === 'weight' ? actions.saveWeightGoal(row) : actions.saveSleepGoal(row));
    const remove = (kind: HealthKind, id: string) => {
      const found = card(kind, id);
      if (!found) return;
      void (kind === 'water' ? actions.deleteWaterGoal(found.goal) : kind === 'weight' ? actions.deleteWeightGoal(found.goal) : actions.deleteSleepGoal(found.goal));
    };
    const edit = (kind: HealthKind, id: string) => {
      const found = card(kind, id);
      if (found) setEditor({ kind, goal: found.goal, listId: String(found.goal.task_list_id ?? listId ?? '') });
    };
    const naps = (id: string) => napsOf(data, id) as SleepNap[];

    const renderCard = (kind: HealthKind, id: string, ui: HealthCardUi): ReactNode => {
      const found = card(kind, id);
      if (!found) return null;
      if (kind === 'water') {
        return <WaterCard key={`water-${id}`} goal={found.goal as unknown as WaterGoal} records={found.records as unknown as WaterRecord[]} ui={ui} onAdd={(ml) => void actions.addWaterRecord(id, ml)} now={now} />;
      }
      if (kind === 'weight') {
        return <WeightCard key={`weight-${id}`} goal={found.goal as unknown as WeightGoal} records={found.records as unknown as WeightRecord[]} ui={ui} onAdd={(kg) => void actions.addWeightRecord(id, kg)} />;
      }
      return (
        <div
          key={`sleep-${id}`}
          role="button"
          tabIndex={0}
          className={styles.sleepWrap}
          data-card-kind="sleep"
          data-selected={ui.selected ? 'true' : undefined}
          onClick={ui.onSelect}
          onKeyDown={(e) => e.key === 'Enter' && ui.onSelect()}
          onContextMenu={(e) => {
            e.preventDefault();
            ui.onContextMenu(e.clientX, e.clientY);
          }}
        >
          <SleepCard goal={found.goal as unknown as SleepGoal} records={found.records as unknown as SleepRecord[]} naps={naps(id)} />
        </div>
      );
    };

    const renderPane = (kind: HealthKind, id: string, onClose: () => void): ReactNode => {
      const found = card(kind, id);
      if (!found) return null;
      const common = { onClose, onEdit: () => edit(kind, id), onDelete: () => { remove(kind, id); onClose(); } };
      if (kind === 'water') {
        return <WaterDetail key={id} goal={found.goal as unknown as WaterGoal} records={found.records as unknown as WaterRecord[]} onAdd={(ml) => void actions.addWaterRecord(id, ml)} now={time} {...common} />;
      }
      if (kind === 'weight') {
        return <WeightDetail key={id} goal={found.goal as unknown as WeightGoal} records={found.records as unknown as WeightRecord[]} onAdd={(kg) => void actions.addWeightRecord(id, kg)} now={time} {...common} />;
      }
      return (
        <SleepDetail
          key={id}
          goal={found.goal as unknown as SleepGoal}
          records={found.records as unknown as SleepRecord[]}
          naps={naps(id)}
          onAddRecord={(input) => void actions.addSleepRecord(input)}
          onDeleteRecord={(record) => void actions.deleteSleepRecord(record as unknown as SyncRow)}
          saveEntities={actions.saveEntities}
          {...common}
        />
      );
    };

    let overlays: ReactNode = null;
    if (editor) {
      const close = () => setEditor(null);
      if (editor.kind === 'water') {
        overlays = <WaterGoalModal goal={editor.goal as unknown as WaterGoal | null} taskListId={editor.listId} onSave={(g) => save('water', g as unknown as SyncRow)} onClose={close} />;
      } else if (editor.kind === 'weight') {
        overlays = <WeightGoalModal goal={editor.goal as unknown as WeightGoal | null} taskListId={editor.listId} onSave={(g) => save('weight', g as unknown as SyncRow)} onClose={close} />;
      } else {
        overlays = <SleepGoalModal goal={editor.goal as unknown as SleepGoal | null} taskListId={editor.listId} saveSleepGoal={(g) => save('sleep', g as unknown as SyncRow)} onClose={close} />;
      }
    }

    return {
      renderCard,
      renderPane,
      overlays,
      create: (kind) => {
        if (listId) setEditor({ kind, goal: null, listId });
      },
      edit,
      move: (kind, id, target) => {
        const found = card(kind, id);
        if (found) save(kind, { ...found.goal, task_list_id: target });
      },
      remove,
    };
  }
}
