// The focus page fed from the main window's store: the display-filtered data, or the whole data
// with the contents hidden while a run on a target outside the current display mode goes on.
import { useEffect, useMemo, useRef, useState } from 'react';
import { useAppState, useRawAppState } from '../state/main_state';
import { rowsOf, type SyncData } from '../../core/sync_data';
import { effortAssets, FruitBoxHost, FruitBoxRules, useFruitBoxOpener } from '../../rewards';
import { useSharedFocusTimer, FocusPage } from '../../focus';

const collectionOf = { event_item: 'focus_items', todo: 'todos', plan: 'plans' } as const;

export function FocusRoute() {
  const raw = useRawAppState();
  const shown = useAppState();
  const timer = useSharedFocusTimer();
  const { preferences, revision } = raw.display;
  const [privacyRevision, setPrivacyRevision] = useState(0);
  const firstRevision = useRef(revision);
  useEffect(() => {
    if (revision !== firstRevision.current) {
      firstRevision.current = revision;
      setPrivacyRevision((n) => n + 1);
    }
  }, [revision]);

  const selected = timer.selectedTarget ?? (timer.selectedEventId ? { entityType: 'event_item' as const, entityId: timer.selectedEventId } : null);
  const filtered = shown.state.data;
  const privacyHidden =
    selected !== null &&
    timer.state.status !== 'idle' &&
    !rowsOf(filtered, collectionOf[selected.entityType]).some((r) => String(r.id) === selected.entityId);
  const data: SyncData = privacyHidden ? raw.state.data : filtered;
  const allowRewards = preferences.mode === 'standard' || preferences.features.jar[preferences.mode] === true;
  const effort = useMemo(() => effortAssets(raw.state.data), [raw.state.data]);
  const { actions } = raw;
  const allSessions = rowsOf(raw.state.data, 'focus_sessions');
  const opener = useFruitBoxOpener({ sessions: allSessions, showMessage: (text) => actions.setMessage(text) });
  const [rulesOpen, setRulesOpen] = useState(false);
  return (
    <>
    <FocusPage
      events={rowsOf(data, 'focus_items')}
      sessions={rowsOf(filtered, 'focus_sessions')}
      rewardSessions={rowsOf(raw.state.data, 'focus_sessions')}
      todos={rowsOf(data, 'todos')}
      plans={rowsOf(data, 'plans')}
      taskLists={rowsOf(data, 'task_lists')}
      planGroups={rowsOf(data, 'plan_groups')}
      privacyHidden={privacyHidden}
      privacyRevision={privacyRevision}
      allowRewards={allowRewards}
      effort={effort}
      onSaveFocusPreference={(target, plan) => actions.saveFocusPreference(target, plan)}
      onSaveFocusSession={(row) => actions.saveFocusSession(row, true)}
      onUpdateFocusSession={(row) => void actions.saveFocusSession(row as never, false)}
      onDeleteFocusSession={(row) => void actions.deleteFocusSession(row as never)}
      onShowFruitDrops={(drops) => opener.show(drops, 1)}
      onShowFruitRules={() => setRulesOpen(true)}
      onFruitError={(message) => actions.setMessage(message)}
    />
    <FruitBoxHost opener={opener} />
    {rulesOpen && <FruitBoxRules onClose={() => setRulesOpen(false)} />}
    </>
  );
}
