// The menstrual-cycle cards of a normal list with their pane, sheets and menu, over the state
// store's generic save.
import { type ReactNode, useState } from 'react';
import type { EntityPatch } from '../core/patch_stamp';
import { useAppState } from '../core/state/AppStateProvider';
import type { SyncData } from '../core/sync_data';
import { dateKey } from '../core/time';
import { CardContextMenu, type CardMenuItem, askConfirm } from '../ui';
import {
  cardsForList, createPatch, deleteCardPatch, type NewPeriodCard, type PeriodSettings, recordsOf, saveRecordPatch, saveSettingsPatch,
} from './period_model';
import { PeriodCard, PeriodDetailPane } from './PeriodScreens';
import { PeriodRecordSheet, PeriodSettingsSheet, PeriodSetup } from './PeriodSheets';

type ListRow = { id: string; name?: unknown };

export interface PeriodSectionInput {
  list: ListRow | null;
  moveTargets: readonly ListRow[];
  selectedId: string | null;
  onSelect(id: string): void;
  onClearSelection(): void;
  onContextMenu?(id: string, event: { clientX: number; clientY: number }): void;
  now?: () => number;
}

export interface PeriodSection {
  cards: ReactNode;
  /** The card with the id as the grid draws it, or none. */
  card(id: string, ui: { selected: boolean; onSelect(): void }): ReactNode;
  pane: ReactNode;
  /** The pane of the card with the id, or none. */
  paneOf(id: string, onClose: () => void): ReactNode;
  overlays: ReactNode;
  menuItems(id: string): CardMenuItem[];
  exists(id: string): boolean;
  create(): void;
}

interface PeriodActions {
  saveEntities(patch: EntityPatch, message?: string): Promise<boolean>;
}

const messageOf = (error: unknown, fallback: string) => (error instanceof Error && error.message ? error.message : fallback);

export function usePeriodSection({ list, moveTargets, selectedId, onSelect, onClearSelection, onContextMenu, now = Date.now }: PeriodSectionInput): PeriodSection {
  const { state, actions } = useAppState<PeriodActions>();
  const data = state.data as SyncData;
  const listId = list?.id ?? null;
  const today = dateKey(now());
  const [setup, setSetup] = useState(false);
  const [settingsOf, setSettingsOf] = useState<string | null>(null);
  const [recording, setRecording] = useState<{ id: string; date: string } | null>(null);
  const [menu, setMenu] = useState<{ id: string; x: number; y: number } | null>(null);
  const cards = listId ? cardsForList(data, listId) : [];
  const find = (id: string) => cards.find((c) => c.id === id) ?? null;

  const attempt = async (build: () => EntityPatch, message: string | undefined, fallback: string): Promise<string | null> => {
    try {
      const ok = await actions.saveEntities(build(), message);
      return ok ? null : fallback;
    } catch (error) {
      return messageOf(error, fallback);
    }
  };
  const others = (c: PeriodSettings) => moveTargets.filter((l) => l.id !== c.taskListId);
  const move = (c: PeriodSettings, target: string) =>
    void attempt(() => saveSettingsPatch(data, { ...c, taskListId: target }, now()), '已移动', '保存失败').then((problem) => {
      if (!problem && selectedId === c.id) onClearSelection();
    });
  const remove = async (c: PeriodSettings) => {
    if (!(await askConfirm('删除后，卡片及所有生理期记录将一并删除。', { title: '删除生理期卡片', okText: '删除', danger: true }))) return;
    const problem = await attempt(() => deleteCardPatch(data, c.id, now()), '已删除', '删除失败');
    if (!problem && selectedId === c.id) onClearSelection();
  };
  const menuItems = (id: string): CardMenuItem[] => {
    const c = find(id);
    if (!c) return [];
    const targets = others(c);
    return [
      { label: '设置', onClick: () => setSettingsOf(id) },
      ...(targets.length ? [{ label: '移动至', submenu: targets.map((l) => ({ label: String(l.name ?? ''), onClick: () => move(c, l.id) })) }] : []),
      { label: '删除', danger: true, onClick: () => void remove(c) },
    ];
  };
  const openMenu = (id: string, event: { clientX: number; clientY: number }) => {
    if (onContextMenu) onContextMenu(id, event);
    else setMenu({ id, x: event.clientX, y: event.clientY });
  };
  const card = (id: string, ui: { selected: boolean; onSelect(): void }) => {
    const c = find(id);
    if (!c) return null;
    return (
      <PeriodCard
        key={c.id}
        settings={c}
        records={recordsOf(data, c.id)}
        today={today}
        selected={ui.selected}
        onSelect={ui.onSelect}
        onSettings={() => setSettingsOf(c.id)}
        onContextMenu={(x, y) => openMenu(c.id, { clientX: x, clientY: y })}
      />
    );
  };
  const paneOf = (id: string, onClose: () => void) => {
    const c = find(id);
    if (!c) return null;
    return (
      <PeriodDetailPane
        key={c.id}
        settings={c}
        records={recordsOf(data, c.id)}
        today={today}
        menu={{ settings: () => setSettingsOf(c.id), move: others(c).map((l) => ({ label: String(l.name ?? ''), onClick: () => move(c, l.id) })), remove: () => void remove(c) }}
        onRecord={(date) => setRecording({ id: c.id, date })}
        onClose={onClose}
      />
    );
  };

  const editing = settingsOf ? find(settingsOf) : null;
  const recordCard = recording ? find(recording.id) : null;
  const overlays = (
    <>
      {setup && listId ? (
        <PeriodSetup
          today={today}
          onClose={() => setSetup(false)}
          create={async (draft: NewPeriodCard) => {
            let id: string | null = null;
            const problem = await attempt(() => {
              const patch = createPatch(data, listId, draft, now());
              id = String((patch.period_settings as { id: string }[])[0].id);
              return patch;
            }, '生理期卡片已创建', '创建失败，请重试');
            if (!problem && id) onSelect(id);
            return problem;
          }}
        />
      ) : null}
      {editing ? (
        <PeriodSettingsSheet settings={editing} onClose={() => setSettingsOf(null)} save={(next) => attempt(() => saveSettingsPatch(data, next, now()), '设置已保存', '保存失败')} />
      ) : null}
      {recording && recordCard ? (
        <PeriodRecordSheet
          settings={recordCard}
          records={recordsOf(data, recordCard.id)}
          date={recording.date}
          today={today}
          onClose={() => setRecording(null)}
          save={(record) => attempt(() => saveRecordPatch(data, recordCard, record, now()), undefined, '保存失败，请重试')}
        />
      ) : null}
      {menu ? <CardContextMenu x={menu.x} y={menu.y} items={menuItems(menu.id)} onClose={() => setMenu(null)} /> : null}
    </>
  );

  return {
    cards: cards.map((c) => card(c.id, { selected: selectedId === c.id, onSelect: () => onSelect(c.id) })),
    card,
    pane: selectedId ? paneOf(selectedId, onClearSelection) : null,
    paneOf,
    overlays,
    menuItems,
    exists: (id) => cards.some((c) => c.id === id),
    create: () => setSetup(true),
  };
}
